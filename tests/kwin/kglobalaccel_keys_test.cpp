/*
 * Checks which Qt key number KGlobalAccelKeyOf gives for a key chord, one test per case. Each
 * KeyCase carries its name, the chord and the expected number; Name turns the first into the
 * test's suffix, and Combined builds the number where modifiers remain in it. The cases cover keys
 * whose number changes with the modifiers, such as Alt+Print becoming SysReq without Alt, and
 * chords that must give 0.
 */
#include "platform/kwin/kglobalaccel_keys.h"

#include <ostream>
#include <string>

#include <Qt>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct KeyCase {
    std::string name;
    KeyChord chord;
    // The key and its remaining modifiers in one int; 0 is expected for a chord without a usable
    // key, such as F0, F36 or Shift+1.
    int key;
};

// Listed by its name, the same in every run.
void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, so a new case's name must keep to that.
std::string Name(const testing::TestParamInfo<KeyCase>& info)
{
    return info.param.name;
}

// The modifiers occupy bits above the key's value, so both fit one int: Ctrl+7 is 0x04000000 |
// 0x37 = 0x04000037.
int Combined(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeyCombination(modifiers, key).toCombined();
}

class KGlobalAccelKey : public testing::TestWithParam<KeyCase> {};

TEST_P(KGlobalAccelKey, IsTheKeyKWinNamesThePressBy)
{
    // Shift stays in the number for a letter and for Tab, which also turns into Backtab, but Shift
    // with a digit gives 0.
    EXPECT_EQ(KGlobalAccelKeyOf(GetParam().chord), GetParam().key);
}

// As KWin 5.27 names the presses (tests/kwin's end-to-end test presses the defaults).
INSTANTIATE_TEST_SUITE_P(
    Keys, KGlobalAccelKey,
    testing::Values(
        KeyCase{"PrintScreen", {.keysym = "Print"}, Qt::Key_Print},
        KeyCase{"AltPrintScreenIsSysReqAltUsedUp", {.keysym = "Print", .alt = true}, Qt::Key_SysReq},
        KeyCase{"CtrlAltPrintScreenKeepsCtrl", {.keysym = "Print", .alt = true, .control = true},
                Combined(Qt::ControlModifier, Qt::Key_SysReq)},
        KeyCase{"SuperPrintScreen", {.keysym = "Print", .super = true}, Combined(Qt::MetaModifier, Qt::Key_Print)},
        KeyCase{"F12", {.keysym = "F12"}, Qt::Key_F12},
        KeyCase{"F1", {.keysym = "F1"}, Qt::Key_F1},
        KeyCase{"ShiftF24", {.keysym = "F24", .shift = true}, Combined(Qt::ShiftModifier, Qt::Key_F24)},
        KeyCase{"ShiftLetterKeepsShift", {.keysym = "a", .shift = true}, Combined(Qt::ShiftModifier, Qt::Key_A)},
        KeyCase{"CtrlAltZ", {.keysym = "z", .alt = true, .control = true},
                Combined(Qt::AltModifier | Qt::ControlModifier, Qt::Key_Z)},
        KeyCase{"Digit", {.keysym = "7", .control = true}, Combined(Qt::ControlModifier, Qt::Key_7)},
        KeyCase{"KeypadDigitIsTheDigit", {.keysym = "KP_5"}, Qt::Key_5},
        KeyCase{"KeypadMultiply", {.keysym = "KP_Multiply", .shift = true}, Combined(Qt::ShiftModifier, Qt::Key_Asterisk)},
        KeyCase{"PageUp", {.keysym = "Prior"}, Qt::Key_PageUp},
        KeyCase{"ShiftTabIsBacktab", {.keysym = "Tab", .shift = true}, Combined(Qt::ShiftModifier, Qt::Key_Backtab)},
        KeyCase{"Pause", {.keysym = "Pause"}, Qt::Key_Pause},
        // Presses KWin names by another symbol, or keeps for itself.
        KeyCase{"ShiftDigitIsPunctuation", {.keysym = "1", .shift = true}, 0},
        KeyCase{"ShiftKeypadDigit", {.keysym = "KP_3", .shift = true}, 0},
        KeyCase{"ShiftKeypadDecimal", {.keysym = "KP_Decimal", .shift = true}, 0},
        KeyCase{"CtrlPauseIsBreak", {.keysym = "Pause", .control = true}, 0},
        KeyCase{"CtrlAltF1SwitchesTheConsole", {.keysym = "F1", .alt = true, .control = true}, 0},
        KeyCase{"NoKey", {.keysym = "", .alt = true}, 0},
        KeyCase{"UnknownName", {.keysym = "XF86Launch1"}, 0},
        KeyCase{"F0", {.keysym = "F0"}, 0},
        KeyCase{"F36", {.keysym = "F36"}, 0},
        KeyCase{"FNotANumber", {.keysym = "F1x"}, 0}),
    Name);

}  // namespace
}  // namespace velmora
