/*
 * Two fixed tables tie each key and modifier to its stored value and its texts, and the functions
 * search them in both directions. A table's order is also the order on screen, so a row number is
 * an index into it. Conversions to and from rows turn unknown values into the first row, while the
 * display texts turn them into an empty string.
 */
#include "hotkeys/key_vocabulary.h"

#include <array>

namespace velmora {
namespace {

struct KeyEntry {
    std::string_view listText;
    int32_t code;
};

// In dialog order; the arrows come up, down, left, right, unlike their codes.
constexpr std::array<KeyEntry, 26> kKeys{{
    {"PrintScreen", 0x2C}, {"F1", 0x70},     {"F2", 0x71},     {"F3", 0x72},        {"F4", 0x73},
    {"F5", 0x74},          {"F6", 0x75},     {"F7", 0x76},     {"F8", 0x77},        {"F9", 0x78},
    {"F10", 0x79},         {"F11", 0x7A},    {"F12", 0x7B},    {"Esc", 0x1B},       {"Tab", 0x09},
    {"BackSpace", 0x08},   {"Enter", 0x0D},  {"Space", 0x20},  {"Insert", 0x2D},    {"Delete", 0x2E},
    {"Home", 0x24},        {"End", 0x23},    {"\u2191", 0x26}, {"\u2193", 0x28},    {"\u2190", 0x25},
    {"\u2192", 0x27},
}};

// A separate array because callers get a span of plain texts, which the table's mixed entries
// cannot give; a new key means raising each 26.
const std::array<std::string_view, 26> kKeyTexts = [] {
    std::array<std::string_view, 26> texts{};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        texts[i] = kKeys[i].listText;
    }
    return texts;
}();

struct ModifierEntry {
    std::string_view radioText;
    int32_t flag;
    std::string_view displayPrefix;
};

// Each entry holds one value and matching is exact, so a combination such as 6 (Shift and Ctrl) is
// not found.
constexpr std::array<ModifierEntry, 4> kModifiers{{
    {"\u306a\u3057", 0, ""},
    {"Shift", 4, "[Shift]+"},
    {"Ctrl", 2, "[Ctrl]+"},
    {"Alt", 1, "[Alt]+"},
}};

const std::array<std::string_view, 4> kModifierTexts = [] {
    std::array<std::string_view, 4> texts{};
    for (size_t i = 0; i < kModifiers.size(); ++i) {
        texts[i] = kModifiers[i].radioText;
    }
    return texts;
}();

constexpr int32_t kPrintScreenIndex = 0;
constexpr int32_t kNoModifierIndex = 0;

}  // namespace

std::span<const std::string_view> KeyListTexts() { return kKeyTexts; }

std::span<const std::string_view> ModifierRadioTexts() { return kModifierTexts; }

// 0x1B gives row 13 (Esc); a code outside the table, such as 0x41, gives row 0.
int32_t KeyCodeToListIndex(int32_t keyCode)
{
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].code == keyCode) {
            return static_cast<int32_t>(i);
        }
    }
    return kPrintScreenIndex;
}

int32_t ListIndexToKeyCode(int32_t listIndex)
{
    // A list without a selection passes -1, which becomes row 0 and so 0x2C.
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(kKeys.size())) {
        listIndex = kPrintScreenIndex;
    }
    return kKeys[static_cast<size_t>(listIndex)].code;
}

int32_t ModifierToRadioIndex(int32_t modifier)
{
    for (size_t i = 0; i < kModifiers.size(); ++i) {
        if (kModifiers[i].flag == modifier) {
            return static_cast<int32_t>(i);
        }
    }
    return kNoModifierIndex;
}

int32_t RadioIndexToModifier(int32_t radioIndex)
{
    if (radioIndex < 0 || radioIndex >= static_cast<int32_t>(kModifiers.size())) {
        radioIndex = kNoModifierIndex;
    }
    return kModifiers[static_cast<size_t>(radioIndex)].flag;
}

std::string KeyDisplayName(int32_t keyCode)
{
    for (const KeyEntry& key : kKeys) {
        if (key.code == keyCode) {
            return "[" + std::string(key.listText) + "]";
        }
    }
    // No fallback to PrintScreen here: a label would then name a key that is not the stored one.
    return {};
}

// Flag 2 gives "[Ctrl]+", to stand before a key name; flag 0 and an unknown flag both give
// nothing.
std::string ModifierDisplayPrefix(int32_t modifier)
{
    for (const ModifierEntry& entry : kModifiers) {
        if (entry.flag == modifier) {
            return std::string(entry.displayPrefix);
        }
    }
    return {};
}

}  // namespace velmora
