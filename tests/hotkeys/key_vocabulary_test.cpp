#include "hotkeys/key_vocabulary.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(KeyVocabulary, KeyCodesAndListIndexesRoundTrip)
{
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
    for (const Case c : {Case{44, 0}, Case{65, 0}, Case{123, 12}, Case{38, 22}, Case{40, 23}, Case{-1, 0}}) {
        EXPECT_EQ(KeyCodeToListIndex(c.keyCode), c.listIndex) << c.keyCode;
    }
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
    EXPECT_EQ(KeyDisplayName(65), "");
    EXPECT_EQ(ModifierDisplayPrefix(0), "");
    EXPECT_EQ(ModifierDisplayPrefix(6), "");
}

}  // namespace
}  // namespace velmora
