#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/x11/x11_platform.h"
#include "tests/support/test_display.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

using test_support::WaitUntil;
using test_support::XKeysym;

const KeyChord kPrintScreen{.keysym = "Print"};
const KeyChord kAltPrintScreen{.keysym = "Print", .alt = true};
const KeyChord kF12{.keysym = "F12"};

// A receiver of hotkeys on a connection of its own, as another program would be.
struct Receiver {
    std::unique_ptr<X11Platform> platform = X11Platform::Open();
    std::vector<int32_t> presses;
    std::vector<std::pair<int32_t, bool>> availability;

    Receiver()
    {
        platform->Hotkeys().SetHandler([this](int32_t id) { presses.push_back(id); });
        platform->Hotkeys().SetAvailabilityHandler(
            [this](int32_t id, bool available) { availability.emplace_back(id, available); });
    }
    bool Bind(int32_t id, const KeyChord& chord) { return platform->Hotkeys().Bind(id, chord); }
    // Waits for as many presses as expected; since presses arrive in order, a
    // press that should not have come shows up before the last expected one.
    ::testing::AssertionResult Received(const std::vector<int32_t>& expected) const
    {
        WaitUntil([&] { return presses.size() >= expected.size(); });
        if (presses == expected) {
            return ::testing::AssertionSuccess();
        }
        auto failure = ::testing::AssertionFailure() << "presses:";
        for (int32_t id : presses) {
            failure << " " << id;
        }
        return failure;
    }
};

class X11HotkeyTest : public ::testing::Test {
protected:
    test_support::TestDisplay client;
    std::unique_ptr<Receiver> first = std::make_unique<Receiver>();
};

TEST_F(X11HotkeyTest, DefaultKeysDeliverTheirIds)
{
    ASSERT_TRUE(first->Bind(100, kPrintScreen));
    ASSERT_TRUE(first->Bind(101, kAltPrintScreen));
    ASSERT_TRUE(first->Bind(102, kF12));

    client.TapKey(XK_Print);
    // Alt turns the Print key into Sys_Req on this keyboard; the hotkey still holds.
    client.TapKey(XK_Print, {XK_Alt_L});
    client.TapKey(XK_F12);
    EXPECT_TRUE(first->Received({100, 101, 102}));
}

struct Combination {
    const char* name;
    // The chord's parts rather than a KeyChord: GCC 12's optimiser warns
    // falsely of a table's std::string members as maybe uninitialised.
    const char* keysym;
    bool alt;
    bool control;
    bool shift;
    XKeysym key;
    std::vector<XKeysym> modifierKeys;
};

// Printed into the test's listing, which would otherwise show the case's bytes.
void PrintTo(const Combination& combination, std::ostream* out)
{
    *out << combination.name;
}

class X11HotkeyCombinationTest : public X11HotkeyTest, public ::testing::WithParamInterface<Combination> {};

INSTANTIATE_TEST_SUITE_P(
    Keys, X11HotkeyCombinationTest,
    ::testing::Values(Combination{"CtrlF5", "F5", false, true, false, XK_F5, {XK_Control_L}},
                      Combination{"ShiftA", "a", false, false, true, XK_a, {XK_Shift_L}},
                      Combination{"CtrlAltZ", "z", true, true, false, XK_z, {XK_Control_L, XK_Alt_L}},
                      Combination{"AltEsc", "Escape", true, false, false, XK_Escape, {XK_Alt_L}},
                      Combination{"Digit7", "7", false, false, false, XK_7, {}},
                      Combination{"Up", "Up", false, false, false, XK_Up, {}},
                      Combination{"Enter", "Return", false, false, false, XK_Return, {}},
                      Combination{"Delete", "Delete", false, false, false, XK_Delete, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(X11HotkeyCombinationTest, OnlyTheExactCombinationIsDelivered)
{
    const Combination& combination = GetParam();
    ASSERT_TRUE(first->Bind(
        100, {.keysym = combination.keysym, .alt = combination.alt, .control = combination.control, .shift = combination.shift}));
    ASSERT_TRUE(first->Bind(101, {.keysym = "Insert", .alt = true, .shift = true}));  // a sentinel

    if (!combination.modifierKeys.empty()) {
        client.TapKey(combination.key);  // without its modifiers: not the hotkey
    }
    client.TapKey(combination.key, combination.modifierKeys);
    client.TapKey(XK_Insert, {XK_Shift_L, XK_Alt_L});
    EXPECT_TRUE(first->Received({100, 101}));
}

TEST_F(X11HotkeyTest, CombinationTakenElsewhereIsRefusedAndStaysWithItsHolder)
{
    ASSERT_TRUE(first->Bind(100, kF12));
    Receiver second;
    EXPECT_FALSE(second.Bind(100, kF12));

    client.TapKey(XK_F12);
    EXPECT_TRUE(first->Received({100}));
    EXPECT_TRUE(second.presses.empty());

    first.reset();
    EXPECT_TRUE(second.Bind(100, kF12)) << "closing the first connection freed the key";
    client.TapKey(XK_F12);
    EXPECT_TRUE(second.Received({100}));
}

TEST_F(X11HotkeyTest, RefusedBindingLeavesNoGrabBehind)
{
    // Another program holds F12 only with Num Lock on: most of the grabs succeed.
    const unsigned numLock = client.ModifierMaskOf(XK_Num_Lock);
    ASSERT_NE(numLock, 0U);
    client.GrabKey(XK_F12, numLock);
    EXPECT_FALSE(first->Bind(100, kF12));
    client.UngrabKey(XK_F12, numLock);

    Receiver second;
    EXPECT_TRUE(second.Bind(100, kF12));
}

TEST_F(X11HotkeyTest, SameCombinationTwiceInOneProgramIsRefused)
{
    ASSERT_TRUE(first->Bind(100, kF12));
    EXPECT_FALSE(first->Bind(101, kF12));
    EXPECT_FALSE(first->Bind(100, kF12));
    ASSERT_TRUE(first->Bind(102, kPrintScreen));

    client.TapKey(XK_F12);
    client.TapKey(XK_Print);
    EXPECT_TRUE(first->Received({100, 102}));
}

TEST_F(X11HotkeyTest, ChordsWithoutAKeyAreRefused)
{
    struct Case {
        const char* what;
        KeyChord chord;
    };
    const Case cases[] = {
        {"F20, which this keyboard lacks", {.keysym = "F20"}},
        {"no key", {}},
        {"a name of no keysym", {.keysym = "NoSuchKey"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(first->Bind(100, c.chord)) << c.what;
    }
    EXPECT_TRUE(first->Bind(100, kF12)) << "the refusals left the id free";
}

class X11HotkeyLockTest : public X11HotkeyTest, public ::testing::WithParamInterface<XKeysym> {
protected:
    void TearDown() override { client.SetLock(GetParam(), false); }
};

INSTANTIATE_TEST_SUITE_P(Locks, X11HotkeyLockTest, ::testing::Values(XK_Num_Lock, XK_Caps_Lock),
                         [](const auto& test) { return test.param == XK_Num_Lock ? "NumLock" : "CapsLock"; });

TEST_P(X11HotkeyLockTest, PressWithTheLockOnArrives)
{
    ASSERT_TRUE(first->Bind(100, {.keysym = "F12", .control = true}));
    ASSERT_TRUE(client.SetLock(GetParam(), true));
    client.TapKey(XK_F12, {XK_Control_L});
    EXPECT_TRUE(first->Received({100}));
}

class X11HotkeyMovedLockTest : public X11HotkeyTest {
protected:
    void TearDown() override { client.SetLock(XK_Num_Lock, false); }
};

TEST_F(X11HotkeyMovedLockTest, ALockMovedToAnotherModifierBitIsGrabbedAnew)
{
    ASSERT_TRUE(first->Bind(100, {.keysym = "F12", .control = true}));
    // Num Lock from Mod2, where keymaps put it, to Mod3, as a user's xmodmap may.
    constexpr unsigned kMod2Mask = 1U << 4;
    constexpr int kMod3Index = 5;
    ASSERT_EQ(client.ModifierMaskOf(XK_Num_Lock), kMod2Mask);
    client.MoveModifier(XK_Num_Lock, kMod3Index);
    ASSERT_TRUE(client.SetLock(XK_Num_Lock, true));
    // The service learns of the change through the event loop.
    EXPECT_TRUE(WaitUntil([&] {
        client.TapKey(XK_F12, {XK_Control_L});
        return !first->presses.empty();
    }));
}

TEST_F(X11HotkeyTest, HeldKeyIsDeliveredOnceAndAgainAfterItsRelease)
{
    ASSERT_TRUE(first->Bind(102, kF12));
    // Presses of a key already down, as a held key's repeats would come.
    for (int press = 0; press < 4; ++press) {
        client.PressKey(XK_F12);
    }
    client.ReleaseKey(XK_F12);
    client.TapKey(XK_F12);
    EXPECT_TRUE(first->Received({102, 102}));
}

TEST_F(X11HotkeyTest, UnbindReleasesOnlyThatId)
{
    ASSERT_TRUE(first->Bind(100, kPrintScreen));
    ASSERT_TRUE(first->Bind(101, kAltPrintScreen));
    first->platform->Hotkeys().Unbind(101);

    Receiver second;
    EXPECT_TRUE(second.Bind(101, kAltPrintScreen));
    EXPECT_FALSE(second.Bind(100, kPrintScreen));
    client.TapKey(XK_Print);
    client.TapKey(XK_Print, {XK_Alt_L});
    EXPECT_TRUE(first->Received({100}));
    EXPECT_TRUE(second.Received({101}));
}

TEST_F(X11HotkeyTest, PressReadWhileAnsweringAnotherRequestIsDelivered)
{
    ASSERT_TRUE(first->Bind(100, kF12));
    client.TapKey(XK_F12);
    // The reply's wait pulls the press into Xlib's queue, out of the socket's sight.
    first->platform->Screen().Capture(CaptureTarget::ActiveWindow);
    EXPECT_TRUE(first->Received({100}));
}

TEST_F(X11HotkeyTest, KeyMovedToAnotherKeycodeStillWorks)
{
    ASSERT_TRUE(first->Bind(100, {.keysym = "F9"}));
    const int keycode = client.UnusedKeycode();
    ASSERT_NE(keycode, 0);
    client.MapKeycode(keycode, XK_F9);
    // The service learns of the change through the event loop; until then the
    // new key goes to whoever has the focus.
    EXPECT_TRUE(WaitUntil([&] {
        client.TapKeycode(keycode);
        return !first->presses.empty();
    }));
}

TEST_F(X11HotkeyTest, AKeyLostToALayoutChangeIsReportedAndComesBackWithTheNextChange)
{
    ASSERT_TRUE(first->Bind(102, {.keysym = "F9"}));
    ASSERT_TRUE(first->Bind(100, kF12));
    // Another program holds a spare key, which the new layout then makes a second F9.
    const int keycode = client.UnusedKeycode();
    ASSERT_NE(keycode, 0);
    client.MapKeycode(keycode, XK_F20);
    client.GrabKey(XK_F20, 0);
    client.MapKeycode(keycode, XK_F9);

    using Changes = std::vector<std::pair<int32_t, bool>>;
    EXPECT_TRUE(WaitUntil([&] { return !first->availability.empty(); }));
    EXPECT_EQ(first->availability, (Changes{{102, false}}));
    client.TapKey(XK_F12);
    EXPECT_TRUE(first->Received({100})) << "the other hotkey keeps working";

    // The spare key goes back to producing nothing of ours: F9 is free again.
    client.MapKeycode(keycode, XK_F20);
    EXPECT_TRUE(WaitUntil([&] { return first->availability.size() >= 2; }));
    EXPECT_EQ(first->availability, (Changes{{102, false}, {102, true}}));
    client.TapKey(XK_F9);
    EXPECT_TRUE(first->Received({100, 102}));
}

}  // namespace
}  // namespace velmora
