/*
 * Checks the conversions between list positions, virtual-key codes, modifier flags, radio
 * positions and display texts against values written out here. One table drives the first test in
 * both directions; the later tests cover round trips, input outside the vocabulary and the joined
 * display texts. The tests share nothing but that constant table.
 */
#include "hotkeys/key_vocabulary.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The assignable keys as users know them: list position, text, virtual-key code.
struct KeyRow {
    int32_t listIndex;
    const char* text;
    int32_t code;
};
constexpr KeyRow kKeyTable[] = {
    {0, "PrintScreen", 0x2C}, {1, "F1", 0x70},         {2, "F2", 0x71},      {3, "F3", 0x72},
    {4, "F4", 0x73},          {5, "F5", 0x74},         {6, "F6", 0x75},      {7, "F7", 0x76},
    {8, "F8", 0x77},          {9, "F9", 0x78},         {10, "F10", 0x79},    {11, "F11", 0x7A},
    {12, "F12", 0x7B},        {13, "Esc", 0x1B},       {14, "Tab", 0x09},    {15, "BackSpace", 0x08},
    {16, "Enter", 0x0D},      {17, "Space", 0x20},     {18, "Insert", 0x2D}, {19, "Delete", 0x2E},
    {20, "Home", 0x24},       {21, "End", 0x23},       {22, "\u2191", 0x26}, {23, "\u2193", 0x28},
    {24, "\u2190", 0x25},     {25, "\u2192", 0x27},
};

TEST(KeyVocabulary, EveryRowHasItsTextCodeAndDisplayName)
{
    // A size mismatch must stop the test here, since the loop indexes the list by each row's
    // position.
    ASSERT_EQ(KeyListTexts().size(), std::size(kKeyTable));
    for (const KeyRow& row : kKeyTable) {
        EXPECT_EQ(KeyListTexts()[static_cast<size_t>(row.listIndex)], row.text) << row.listIndex;
        EXPECT_EQ(ListIndexToKeyCode(row.listIndex), row.code) << row.text;
        EXPECT_EQ(KeyCodeToListIndex(row.code), row.listIndex) << row.text;
        EXPECT_EQ(KeyDisplayName(row.code), std::string("[") + row.text + "]") << row.text;
    }
    const std::string_view radioTexts[] = {"\u306a\u3057", "Shift", "Ctrl", "Alt"};
    ASSERT_EQ(ModifierRadioTexts().size(), std::size(radioTexts));
    for (size_t index = 0; index < std::size(radioTexts); ++index) {
        EXPECT_EQ(ModifierRadioTexts()[index], radioTexts[index]) << index;
    }
}

TEST(KeyVocabulary, KeyCodesAndListIndexesRoundTrip)
{
    // Going from index to code and back gives the same index only if no two positions share a
    // code.
    for (int32_t index = 0; index < 26; ++index) {
        EXPECT_EQ(KeyCodeToListIndex(ListIndexToKeyCode(index)), index);
    }
    EXPECT_EQ(KeyListTexts().size(), 26u);
    EXPECT_EQ(KeyListTexts()[22], "\u2191");
    EXPECT_EQ(KeyListTexts()[25], "\u2192");
}

TEST(KeyVocabulary, ValuesOutsideTheVocabularyFallBack)
{
    struct Case {
        int32_t keyCode;
        int32_t listIndex;
    };
    // 65 is in no row and -1 is no key, so both give position 0, the same answer as PrintScreen's
    // own code 44.
    for (const Case c : {Case{44, 0}, Case{65, 0}, Case{123, 12}, Case{38, 22}, Case{40, 23}, Case{-1, 0}}) {
        EXPECT_EQ(KeyCodeToListIndex(c.keyCode), c.listIndex) << c.keyCode;
    }
    // The positions just outside 0 to 25 give 44, PrintScreen's code.
    for (const Case c : {Case{44, 0}, Case{44, -1}, Case{44, 26}, Case{37, 24}}) {
        EXPECT_EQ(ListIndexToKeyCode(c.listIndex), c.keyCode) << c.listIndex;
    }
}

TEST(KeyVocabulary, ModifiersConvertOneFlagAtATime)
{
    struct Case {
        int32_t flag;
        int32_t radioIndex;
    };
    // A flag counts as a whole value, not bit by bit: 3 (1 and 2 together) gives 0, and so does
    // -4, although its 4 bit is set.
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{2, 2}, Case{4, 1}, Case{3, 0}, Case{8, 0}, Case{-4, 0}}) {
        EXPECT_EQ(ModifierToRadioIndex(c.flag), c.radioIndex) << c.flag;
    }
    for (const Case c : {Case{0, 0}, Case{4, 1}, Case{2, 2}, Case{1, 3}, Case{0, -1}, Case{0, 4}}) {
        EXPECT_EQ(RadioIndexToModifier(c.radioIndex), c.flag) << c.radioIndex;
    }
    EXPECT_EQ(ModifierRadioTexts()[0], "\u306a\u3057");
}

TEST(KeyVocabulary, DisplayTextsAreEmptyOutsideTheVocabulary)
{
    EXPECT_EQ(ModifierDisplayPrefix(1) + KeyDisplayName(44), "[Alt]+[PrintScreen]");
    EXPECT_EQ(ModifierDisplayPrefix(4) + KeyDisplayName(38), "[Shift]+[\u2191]");
    EXPECT_EQ(ModifierDisplayPrefix(2), "[Ctrl]+");
    // The name of an unknown code is empty, although KeyCodeToListIndex maps 65 to position 0: a
    // name looked up through that fallback would read [PrintScreen].
    EXPECT_EQ(KeyDisplayName(65), "");
    EXPECT_EQ(ModifierDisplayPrefix(0), "");
    EXPECT_EQ(ModifierDisplayPrefix(6), "");
}

}  // namespace
}  // namespace velmora
