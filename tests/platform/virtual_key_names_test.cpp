/*
 * Checks the translation between stored key codes with modifier flags and keysym names, in both
 * directions. Codes, names or flags that have no counterpart give an empty result rather than an
 * error.
 */
#include "platform/virtual_key_names.h"

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

namespace velmora {

// gtest finds this by the namespace of KeyChord, so it stands in velmora itself and not in the
// unnamed namespace below.
void PrintTo(const KeyChord& chord, std::ostream* out)
{
    *out << (chord.control ? "Control+" : "") << (chord.alt ? "Alt+" : "") << (chord.shift ? "Shift+" : "")
         << (chord.super ? "Super+" : "") << '"' << chord.keysym << '"';
}

namespace {

TEST(VirtualKeyNamesTest, AStoredKeyIsTheKeysymOfTheKeyItStandsFor)
{
    struct Case {
        int32_t virtualKey;
        const char* keysym;
    };
    // Two codes, 0x2C and 0x2A, give "Print", so the way back cannot restore both; the next test
    // expects 0x2C. Letter codes are the capitals, their keysyms the small letters.
    const Case cases[] = {
        {0x2C, "Print"},  {0x2A, "Print"},     {0x7B, "F12"},       {0x74, "F5"},       {0x70, "F1"},
        {0x87, "F24"},    {'A', "a"},          {'Z', "z"},          {'0', "0"},         {'7', "7"},
        {0x1B, "Escape"}, {0x26, "Up"},        {0x0D, "Return"},    {0x2E, "Delete"},   {0x20, "space"},
        {0x60, "KP_0"},   {0x69, "KP_9"},      {0x6B, "KP_Add"},    {0x6F, "KP_Divide"}, {0x22, "Next"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyChordOfStoredHotkey(0, c.virtualKey), KeyChord{.keysym = c.keysym}) << c.virtualKey;
    }
}

TEST(VirtualKeyNamesTest, AKeysymIsTheCodeTheKeyboardSendsForIt)
{
    struct Case {
        const char* keysym;
        std::optional<int32_t> virtualKey;
    };
    // An empty optional means no code: the capital "A" has none, though "a" gives the code 'A'.
    const Case cases[] = {
        {"Print", 0x2C}, {"F12", 0x7B}, {"a", 'A'},           {"7", '7'},          {"KP_0", 0x60},
        {"Next", 0x22},  {"", {}},      {"Super_L", {}},      {"A", {}},           {"F25", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.virtualKey) << c.keysym;
    }
}

// No key has one plain meaning for them on every layout, or none serves as a
// hotkey's key (lock and modifier keys).
TEST(VirtualKeyNamesTest, CodesOfNoSuchKeyGiveAChordWithoutKey)
{
    for (const int32_t virtualKey : {0x00, 0xFF, -1, 0x90, 0x91, 0x14, 0x10, 0x11, 0x12, 0x5B, 0x88, 0xBA}) {
        EXPECT_EQ(KeyChordOfStoredHotkey(0, virtualKey).keysym, "") << virtualKey;
    }
}

TEST(VirtualKeyNamesTest, StoredModifierFlagsAreTheChordsModifiers)
{
    struct Case {
        int32_t flags;
        KeyChord expected;
    };
    const Case cases[] = {
        {stored_modifier::Alt, {.keysym = "F12", .alt = true}},
        {stored_modifier::Control, {.keysym = "F12", .control = true}},
        {stored_modifier::Shift, {.keysym = "F12", .shift = true}},
        {stored_modifier::Windows, {.keysym = "F12", .super = true}},
        {stored_modifier::Alt | stored_modifier::Control, {.keysym = "F12", .alt = true, .control = true}},
        // No hotkey here repeats anyway.
        {stored_modifier::NoRepeat | stored_modifier::Shift, {.keysym = "F12", .shift = true}},
        // A flag of no modifier makes no hotkey.
        {0x10, {}},
        {stored_modifier::Alt | 0x20, {}},
    };
    // The key is F12 (0x7B) in each case. One unknown flag empties the whole chord, key included,
    // even beside a valid Alt.
    for (const Case& c : cases) {
        EXPECT_EQ(KeyChordOfStoredHotkey(c.flags, 0x7B), c.expected) << c.flags;
    }
}

}  // namespace
}  // namespace velmora
