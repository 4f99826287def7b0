#include "platform/kwin/kglobalaccel_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include <Qt>

namespace velmora {
namespace {

// The keys whose keysym name is not made of its Qt key's name.
constexpr std::array<std::pair<std::string_view, Qt::Key>, 28> kNamedKeys{{
    {"BackSpace", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab},          {"Clear", Qt::Key_Clear},
    {"Return", Qt::Key_Return},       {"Pause", Qt::Key_Pause},      {"Escape", Qt::Key_Escape},
    {"space", Qt::Key_Space},         {"Prior", Qt::Key_PageUp},     {"Next", Qt::Key_PageDown},
    {"End", Qt::Key_End},             {"Home", Qt::Key_Home},        {"Left", Qt::Key_Left},
    {"Up", Qt::Key_Up},               {"Right", Qt::Key_Right},      {"Down", Qt::Key_Down},
    {"Select", Qt::Key_Select},       {"Print", Qt::Key_Print},      {"Execute", Qt::Key_Execute},
    {"Insert", Qt::Key_Insert},       {"Delete", Qt::Key_Delete},    {"Help", Qt::Key_Help},
    {"Menu", Qt::Key_Menu},           {"KP_Multiply", Qt::Key_Asterisk}, {"KP_Add", Qt::Key_Plus},
    {"KP_Separator", Qt::Key_Comma},  {"KP_Subtract", Qt::Key_Minus}, {"KP_Decimal", Qt::Key_Period},
    {"KP_Divide", Qt::Key_Slash},
}};

constexpr int kFunctionKeys = 35;

// The digit a one-character name stands for; -1 for any other name.
int DigitOf(std::string_view name)
{
    return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
}

int KeypadDigitOf(std::string_view keysym)
{
    return keysym.substr(0, 3) == "KP_" ? DigitOf(keysym.substr(3)) : -1;
}

// The key's Qt code, without modifiers; 0 for a name not known here.
int QtKeyOf(std::string_view keysym)
{
    if (keysym.size() == 1 && keysym[0] >= 'a' && keysym[0] <= 'z') {
        return Qt::Key_A + (keysym[0] - 'a');
    }
    if (const int digit = DigitOf(keysym); digit >= 0) {
        return Qt::Key_0 + digit;
    }
    // KWin names a keypad digit as the digit itself, without the keypad.
    if (const int digit = KeypadDigitOf(keysym); digit >= 0) {
        return Qt::Key_0 + digit;
    }
    if (keysym.size() > 1 && keysym[0] == 'F') {
        int number = 0;
        const char* end = keysym.data() + keysym.size();
        const auto [last, error] = std::from_chars(keysym.data() + 1, end, number);
        return error == std::errc() && last == end && number >= 1 && number <= kFunctionKeys ? Qt::Key_F1 + (number - 1)
                                                                                           : 0;
    }
    const auto* named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                     [keysym](const auto& entry) { return entry.first == keysym; });
    return named != kNamedKeys.end() ? static_cast<int>(named->second) : 0;
}

// Keys whose symbol Shift changes to one named differently on each layout.
bool ShiftChangesSymbol(std::string_view keysym)
{
    return DigitOf(keysym) >= 0 || KeypadDigitOf(keysym) >= 0 || keysym == "KP_Decimal";
}

}  // namespace

int KGlobalAccelKeyOf(const KeyChord& chord)
{
    int key = QtKeyOf(chord.keysym);
    if (key == 0) {
        return 0;
    }
    bool alt = chord.alt;
    if (key == Qt::Key_Print && alt) {
        // The Print key with Alt gives Sys_Req, and Alt is used up by it.
        key = Qt::Key_SysReq;
        alt = false;
    } else if (key == Qt::Key_Tab && chord.shift) {
        // Shift+Tab gives ISO_Left_Tab, which Qt and KWin call Backtab.
        key = Qt::Key_Backtab;
    } else if (chord.shift && ShiftChangesSymbol(chord.keysym)) {
        return 0;
    } else if (key == Qt::Key_Pause && chord.control) {
        // Ctrl+Pause gives Break, which reaches no shortcut.
        return 0;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && chord.control && alt) {
        return 0;
    }
    int modifiers = 0;
    if (alt) {
        modifiers |= Qt::AltModifier;
    }
    if (chord.control) {
        modifiers |= Qt::ControlModifier;
    }
    if (chord.shift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (chord.super) {
        modifiers |= Qt::MetaModifier;
    }
    return key | modifiers;
}

}  // namespace velmora
