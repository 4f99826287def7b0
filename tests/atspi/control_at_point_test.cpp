/*
 * Checks ControlAtPoint, which finds the control under a screen point in one window of a process,
 * and ExtentsRect, which turns a position and size into a rectangle. The lookups run on a tree in
 * memory that the test fills first, through ButtonWindow, whose objects it can then silence,
 * extend or redirect. Each lookup test runs twice, with the tree naming the child at a point and
 * with it naming the deepest object, and expects the same answers from both.
 */
#include "platform/atspi/control_at_point.h"

#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/atspi/fake_accessibility_tree.h"

namespace velmora {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below; otherwise a failed comparison would not print the edges in this form.
void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

namespace {

using test_support::FakeAccessibilityTree;

constexpr uint32_t kProcess = 700;
// The lowest coordinate there is: adding a width to it stays in range, while subtracting from it
// would overflow.
constexpr int32_t kBogus = std::numeric_limits<int32_t>::min();
// The X window as the user sees it (title bar included); its accessible
// top-level is the client area below the title bar.
constexpr ScreenRect kWindow{100, 100, 500, 400};
constexpr ScreenRect kTopLevel{100, 130, 500, 400};
constexpr ScreenRect kPanel{110, 140, 490, 390};
constexpr ScreenRect kButton{120, 150, 220, 180};
constexpr ScreenRect kEntry{120, 200, 320, 230};

ScreenPoint Inside(const ScreenRect& rect)
{
    return {rect.left + 3, rect.top + 3};
}

// A window of buttons and an edit on a panel, with the hidden parts that
// toolkits keep: a page behind the shown one, lying over the button and named
// first there, and a hidden button at the made-up position GTK gives it.
struct ButtonWindow {
    // The tree names the first added child whose extents hold the point, shown or not. The page
    // therefore has to be added before the button and the entry, or it would not stand in the way
    // of the lookup.
    explicit ButtonWindow(FakeAccessibilityTree& tree, uint32_t process = kProcess,
                          const ScreenRect& buttonExtents = kButton)
    {
        const AccessibleObject application = tree.AddApplication(process);
        window = tree.Add(application, "window", kTopLevel);
        panel = tree.Add(window, "panel", kPanel);
        tree.Add(panel, "page-behind", {110, 140, 300, 300}, false);
        tree.Add(panel, "hidden", {kBogus, kBogus, kBogus + 168, kBogus + 34}, false);
        button = tree.Add(panel, "button", buttonExtents);
        entry = tree.Add(panel, "entry", kEntry);
    }
    AccessibleObject window;
    AccessibleObject panel;
    AccessibleObject button;
    AccessibleObject entry;
};

class ControlAtPointTest : public testing::TestWithParam<FakeAccessibilityTree::Naming> {
protected:
    FakeAccessibilityTree tree{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(ChildOrDeepestNamed, ControlAtPointTest,
                         testing::Values(FakeAccessibilityTree::Naming::Child, FakeAccessibilityTree::Naming::Deepest),
                         [](const auto& naming) {
                             return naming.param == FakeAccessibilityTree::Naming::Child ? "Child" : "Deepest";
                         });

TEST_P(ControlAtPointTest, TheDeepestShowingObjectAtThePointIsTheControl)
{
    ButtonWindow shown(tree);
    struct Case {
        const char* place;
        ScreenPoint point;
        std::optional<ScreenRect> expected;
    };
    // Right and bottom edges lie one past the last pixel, so the button's last one is (219, 179).
    // The point (317, 203) is in the edit but right of the page, which ends at 300. The point
    // (300, 110) is in the X window, yet above the top-level's 130.
    const Case cases[] = {
        {"button, under a hidden page", Inside(kButton), kButton},
        {"button's last pixel", {kButton.right - 1, kButton.bottom - 1}, kButton},
        {"edit, beside the hidden page", {kEntry.right - 3, kEntry.top + 3}, kEntry},
        {"panel between them", {300, 360}, kPanel},
        {"window outside the panel: the window itself", {105, 135}, std::nullopt},
        {"title bar, outside every object", {300, 110}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlAtPoint(tree, kProcess, c.point, kWindow), c.expected) << c.place;
    }
}

TEST_P(ControlAtPointTest, OnlyTheApplicationsOfTheWindowsProcessAreAsked)
{
    // Overlaps kButton: the point asked below, (133, 153), lies in both, so the process alone
    // decides which button is the answer.
    constexpr ScreenRect kOtherButton{130, 150, 230, 190};
    ButtonWindow mine(tree);
    ButtonWindow others(tree, kProcess + 1, kOtherButton);
    // A hung application of another process holds up nothing.
    FakeAccessibilityTree withHung(GetParam());
    ButtonWindow hung(withHung, kProcess + 1);
    ButtonWindow asked(withHung);
    // Any question to this window throws, so a lookup that asked the other process too would fail
    // instead of finding the button.
    withHung.Silence(hung.window);

    EXPECT_EQ(ControlAtPoint(tree, kProcess, Inside(kOtherButton), kWindow), kButton);
    EXPECT_EQ(ControlAtPoint(tree, kProcess + 1, Inside(kOtherButton), kWindow), kOtherButton);
    EXPECT_EQ(ControlAtPoint(tree, kProcess + 2, Inside(kOtherButton), kWindow), std::nullopt);
    EXPECT_EQ(ControlAtPoint(withHung, kProcess, Inside(kButton), kWindow), kButton);
}

TEST_P(ControlAtPointTest, OfAnApplicationsWindowsTheOneOfTheXWindowIsTaken)
{
    constexpr ScreenRect kDialogWindow{200, 170, 420, 330};
    constexpr ScreenRect kDialog{200, 200, 420, 330};
    constexpr ScreenRect kDialogButton{330, 250, 400, 280};
    ButtonWindow main(tree);
    const AccessibleObject application = tree.Applications().front().root;
    const AccessibleObject dialog = tree.Add(application, "dialog", kDialog);
    tree.Add(dialog, "button", kDialogButton);
    // In the dialog's button and also in the main window's panel, right of the edit's edge at 320.
    // The rectangle passed as the window is what tells the two answers apart.
    const ScreenPoint both{340, 260};

    EXPECT_EQ(ControlAtPoint(tree, kProcess, both, kDialogWindow), kDialogButton);
    EXPECT_EQ(ControlAtPoint(tree, kProcess, both, kWindow), kPanel);
    // A popup menu that the bus does not list as a window: not the controls below it.
    constexpr ScreenRect kPopup{320, 240, 420, 300};
    EXPECT_EQ(ControlAtPoint(tree, kProcess, both, kPopup), std::nullopt);
}

TEST_P(ControlAtPointTest, AControlScrolledPartlyOutOfItsWindowIsWhatTheWindowShowsOfIt)
{
    ButtonWindow shown(tree);
    tree.Add(shown.panel, "long", {400, 300, 700, 330});
    // The right edge is cut from 700 to the window's 500, not to the panel's 490.
    EXPECT_EQ(ControlAtPoint(tree, kProcess, {450, 310}, kWindow), (ScreenRect{400, 300, 500, 330}));
}

TEST_P(ControlAtPointTest, AShowingObjectAtAMadeUpPlaceOrNamingItsOwnWindowEndsTheDescent)
{
    ButtonWindow shown(tree);
    const AccessibleObject misplaced = tree.Add(shown.button, "misplaced", {kBogus, kBogus, kBogus + 10, kBogus + 10});
    // Without this the button would not name the object, whose extents are far from the point.
    tree.NameAlways(shown.button, misplaced);
    // Following this answer would lead from the entry back to the window and down again without
    // end.
    tree.NameAlways(shown.entry, shown.window);
    EXPECT_EQ(ControlAtPoint(tree, kProcess, Inside(kButton), kWindow), kButton);
    EXPECT_EQ(ControlAtPoint(tree, kProcess, Inside(kEntry), kWindow), kEntry);
}

TEST_P(ControlAtPointTest, AnApplicationThatDoesNotAnswerInTimeLeavesTheLookupUnanswered)
{
    ButtonWindow shown(tree);
    tree.Silence(shown.panel);
    // The exception has to reach the caller: an empty result would say that there is no control
    // there.
    EXPECT_THROW(ControlAtPoint(tree, kProcess, Inside(kButton), kWindow), AccessibilityUnanswered);
}

TEST(ExtentsRectTest, ExtentsBeyondScreenCoordinatesOrWithoutAreaHoldNoPoint)
{
    // Held in 64 bits, as are the cases' numbers, so that sums past the 32-bit range can be
    // written without overflowing here.
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int64_t x, y, width, height;
        ScreenRect expected;
    };
    // The edges are position plus size: 24 + 168 gives 192. From kMost - 10 a width of 100 passes
    // the largest coordinate, and the result is the empty rectangle, not a wrapped or shortened
    // one.
    const Case cases[] = {
        {"a button", 24, 53, 168, 34, {24, 53, 192, 87}},
        {"off the screen's left", -30, 10, 40, 20, {-30, 10, 10, 30}},
        {"GTK's hidden widget", kBogus, kBogus, 168, 34, {kBogus, kBogus, kBogus + 168, kBogus + 34}},
        {"reaching past the coordinates", kMost - 10, 0, 100, 10, {}},
        {"no width", 10, 10, 0, 10, {}},
        {"a negative height", 10, 10, 10, -5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtentsRect(c.x, c.y, c.width, c.height), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace velmora
