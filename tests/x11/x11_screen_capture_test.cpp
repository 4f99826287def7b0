/*
 * Paints windows of known colours through a test client and reads them back through
 * X11ScreenCapture, which works on an X11Connection of its own. The client also supplies the
 * expected rectangles, so the areas and pixels of a capture are checked against a second view of
 * the same screen. Rectangles and points are in screen coordinates, while an image is indexed from
 * the top left of the captured area, so the area's left and top are subtracted before a pixel is
 * looked up. Captures of the active window need the window activated first, and those under the
 * pointer need the pointer moved first.
 */
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen_capture.h"
#include "tests/fakes/fake_control_locator.h"
#include "tests/support/test_display.h"
#include "tests/support/wait_until.h"
#include "tests/x11/x11_test_windows.h"

namespace velmora {
namespace {

// Each colour has three different channel bytes, so an image with red and blue exchanged fails:
// 0xC81E3C would come back as 0x3C1EC8, which is none of the three.
constexpr uint32_t kRed = 0xC81E3C;
constexpr uint32_t kBlue = 0x1E50C8;
constexpr uint32_t kGreen = 0x3CC878;

// Right and bottom are exclusive, and halves round down: {200, 200, 520, 440} gives (360, 320).
ScreenPoint Centre(const ScreenRect& rect)
{
    return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

// Nothing is clamped, so the margin must stay below half the width and height, or the edges cross.
ScreenRect Inset(const ScreenRect& rect, int32_t margin)
{
    return {rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin};
}

// Members are destroyed in reverse order, so the capture goes before the controls and the
// connection it was built from. It sits behind a pointer so that a test can end it early; `screen`
// refers to the same object and must not be used after that.
class X11ScreenCaptureTest : public ::testing::Test {
protected:
    test_support::TestDisplay client;
    std::unique_ptr<X11Connection> connection = X11Connection::Open({});
    fakes::FakeControlLocator controls;
    std::unique_ptr<X11ScreenCapture> capture = std::make_unique<X11ScreenCapture>(*connection, true, controls);
    X11ScreenCapture& screen = *capture;
};

// Both ways of reading the screen must give the same pixels.
class X11ScreenReadTest : public ::testing::TestWithParam<bool> {
protected:
    test_support::TestDisplay client;
    std::unique_ptr<X11Connection> connection = X11Connection::Open({});
    fakes::FakeControlLocator controls;
    // GoogleTest sets the parameter before it constructs the fixture, which is why GetParam()
    // already works in a member initialiser.
    X11ScreenCapture screen{*connection, GetParam(), controls};
};

// (Xlib takes the name Bool for a macro.)
INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, X11ScreenReadTest, ::testing::Values(false, true));

TEST_P(X11ScreenReadTest, FullScreenHasTheRootsSizeAndThePaintedColours)
{
    // The windows are set apart because every pixel of the red one is compared below, and anything
    // lying over it would fail the test.
    const auto red = client.CreateWindow("Velmora red", {60, 80}, 300, 200, kRed);
    const auto blue = client.CreateWindow("Velmora blue", {500, 150}, 250, 180, kBlue);
    const auto green = client.CreateChild(blue, {20, 30}, 60, 40, kGreen);

    EXPECT_EQ(screen.ScreenArea(), client.ScreenArea());
    const std::optional<Screenshot> shot = screen.Capture(CaptureTarget::FullScreen);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->area, client.ScreenArea());
    const ScreenImage& image = shot->pixels;
    ASSERT_EQ(image.width, shot->area.Width());
    ASSERT_EQ(image.height, shot->area.Height());

    // Screen coordinates index the image directly here, as the full-screen picture starts at the
    // screen's origin.
    const ScreenRect redArea = client.ClientRect(red);
    for (int32_t y = redArea.top; y < redArea.bottom; ++y) {
        for (int32_t x = redArea.left; x < redArea.right; ++x) {
            ASSERT_EQ(RgbAt(image, x, y), kRed) << "at " << x << ", " << y;
        }
    }
    // In a blue window of 250 by 180 this is the point (245, 175), well clear of the green child
    // in its upper left part.
    const ScreenPoint inBlue{client.ClientRect(blue).right - 5, client.ClientRect(blue).bottom - 5};
    EXPECT_EQ(RgbAt(image, inBlue.x, inBlue.y), kBlue);
    const ScreenPoint inGreen = Centre(client.ClientRect(green));
    EXPECT_EQ(RgbAt(image, inGreen.x, inGreen.y), kGreen);
}

TEST_P(X11ScreenReadTest, AreaPartlyOffTheScreenIsBlackThere)
{
    constexpr int32_t kOutside = 10;
    constexpr int32_t kSize = 40;
    // The expected pixels come from a first read that lies wholly on the screen, so the test needs
    // no knowledge of what is painted in that corner, only that it stays the same between the two
    // reads.
    std::vector<uint32_t> onScreen;
    {
        const ScreenImage corner = screen.ReadArea({0, 0, kSize, kSize});
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                onScreen.push_back(RgbAt(corner, x, y));
            }
        }
    }
    // This is {-10, -10, 30, 30}: the same size as the first read, but moved so that the screen's
    // origin falls on image pixel (10, 10).
    const ScreenImage image = screen.ReadArea({-kOutside, -kOutside, kSize - kOutside, kSize - kOutside});
    ASSERT_EQ(image.width, kSize);
    ASSERT_EQ(image.height, kSize);
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const bool outside = x < kOutside || y < kOutside;
            // Image pixel (12, 11) is screen pixel (2, 1), stored at index 1 * 40 + 2 = 42.
            // Testing for the outside first keeps the index from going negative.
            const uint32_t expected = outside ? 0 : onScreen[static_cast<size_t>((y - kOutside) * kSize + x - kOutside)];
            ASSERT_EQ(RgbAt(image, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(X11ScreenCaptureTest, ActiveWindowIsWhatTheScreenShowsOfItWithTheTitleBar)
{
    const auto window = client.CreateWindow("Velmora active", {200, 200}, 320, 240, kBlue);
    ASSERT_TRUE(client.Activate(window));

    const std::optional<Screenshot> shot = screen.Capture(CaptureTarget::ActiveWindow);
    ASSERT_TRUE(shot);
    const ScreenRect& rect = shot->area;
    EXPECT_EQ(rect, client.DecoratedRect(window));
    const ScreenRect inside = client.ClientRect(window);
    ASSERT_GT(inside.top, rect.top) << "no title bar above the window";

    const ScreenImage& image = shot->pixels;
    ASSERT_EQ(image.width, rect.Width());
    ASSERT_EQ(image.height, rect.Height());
    // Takes a screen point and looks it up in the image, whose pixel (0, 0) is the top left of the
    // decorated frame.
    const auto at = [&](ScreenPoint point) { return RgbAt(image, point.x - rect.left, point.y - rect.top); };
    EXPECT_EQ(at({inside.left + 3, inside.top + 3}), kBlue);
    // The point is halfway between the top of the frame and the top of the client area. The bar's
    // own colour is up to the window manager, so the test asks only that it isn't the window's
    // blue.
    EXPECT_NE(at({Centre(rect).x, (rect.top + inside.top) / 2}), kBlue) << "title bar";
}

TEST_F(X11ScreenCaptureTest, AWindowLyingOverTheTargetIsInItsPicture)
{
    // As requested, the second window starts at (420, 350) and so covers the lower right corner of
    // the first, which reaches to (520, 440).
    const auto window = client.CreateWindow("Velmora under", {200, 200}, 320, 240, kBlue);
    client.CreateWindow("Velmora over", {420, 350}, 200, 150, kRed);
    const ScreenRect inside = client.ClientRect(window);
    const ScreenPoint covered{inside.right - 5, inside.bottom - 5};
    // Without this check, a window manager that stacked the windows the other way round would look
    // like a capture error.
    ASSERT_EQ(client.ScreenPixel(covered), kRed) << "the second window is not on top";

    const std::optional<Screenshot> shot = screen.CaptureWindow(window);
    ASSERT_TRUE(shot);
    const ScreenRect& rect = shot->area;
    EXPECT_EQ(RgbAt(shot->pixels, covered.x - rect.left, covered.y - rect.top), kRed);
    EXPECT_EQ(RgbAt(shot->pixels, inside.left + 5 - rect.left, inside.top + 5 - rect.top), kBlue);
}

// A window that draws its own decorations keeps its shadow inside itself;
// what the user sees of it is the content without that margin.
TEST_F(X11ScreenCaptureTest, ClientSideDecoratedWindowIsItsContentWithoutTheShadow)
{
    constexpr int32_t kShadow = 24;
    const auto window = client.CreateClientSideDecoratedWindow("Velmora own decorations", {300, 200}, 260, 180,
                                                               kShadow, kGreen);
    ASSERT_TRUE(client.Activate(window));
    const ScreenRect content = Inset(client.ClientRect(window), kShadow);

    const std::optional<Screenshot> shot = screen.Capture(CaptureTarget::ActiveWindow);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->area, content);
    const ScreenImage& image = shot->pixels;
    // Comparing every pixel catches even one row or column of shadow left at an edge, which a
    // sample from the middle would miss.
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            ASSERT_EQ(RgbAt(image, x, y), kGreen) << "at " << x << ", " << y;
        }
    }
}

TEST_F(X11ScreenCaptureTest, NoActiveWindowOnceTheLastOneHasGone)
{
    const auto window = client.CreateWindow("Velmora last", {200, 200}, 200, 100, kGreen);
    ASSERT_TRUE(client.Activate(window));
    // The window manager learns of the destruction in its own time, so the capture is repeated
    // until it finds no target.
    client.DestroyWindow(window);
    // The window manager then holds the focus in a window of its own, which is no target.
    EXPECT_TRUE(test_support::WaitUntil([&] { return !screen.Capture(CaptureTarget::ActiveWindow); }));
}

TEST_F(X11ScreenCaptureTest, WindowUnderThePointerIsTheOneTheUserSeesThere)
{
    constexpr int32_t kShadow = 20;
    constexpr int32_t kOutside = 3;
    // This window surrounds the other two, so a point just outside either of them still has a
    // known window under it.
    const auto below = client.CreateWindow("Velmora below", {150, 120}, 900, 650, kBlue);
    const auto window = client.CreateWindow("Velmora pointer", {300, 250}, 300, 200, kRed);
    const auto child = client.CreateChild(window, {150, 100}, 80, 60, kGreen);
    const auto ownDecorations =
        client.CreateClientSideDecoratedWindow("Velmora own decorations", {700, 300}, 200, 150, kShadow, kGreen);
    const ScreenRect inside = client.ClientRect(window);
    const ScreenRect visible = client.DecoratedRect(window);
    // The title bar case takes a point between these two edges, so there has to be room between
    // them.
    ASSERT_GT(inside.top, visible.top);
    const ScreenRect shadowed = client.ClientRect(ownDecorations);

    // The right and bottom edges are exclusive, hence the -1: if visible.right is 600, the last
    // column is 599 and the point 602 lies three columns outside, just as visible.left - 3 does on
    // the other side. A child window is expected as its own rectangle, but the client area beside
    // it as the whole decorated frame.
    struct Case {
        const char* place;
        ScreenPoint point;
        // What the user sees of the window found there.
        ScreenRect expected;
    };
    // Beside the visible frame lie the invisible borders some window managers
    // give their frames; the user sees the window below there.
    const Case cases[] = {
        {"title bar", {Centre(inside).x, (visible.top + inside.top) / 2}, visible},
        {"child window", Centre(client.ClientRect(child)), client.ClientRect(child)},
        {"client area beside the child", {inside.left + 10, inside.top + 10}, visible},
        {"left of the frame", {visible.left - kOutside, Centre(inside).y}, client.DecoratedRect(below)},
        {"right of the frame", {visible.right - 1 + kOutside, Centre(inside).y}, client.DecoratedRect(below)},
        {"under the frame", {Centre(inside).x, visible.bottom - 1 + kOutside}, client.DecoratedRect(below)},
        {"own decorations' content", Centre(shadowed), Inset(shadowed, kShadow)},
        {"own decorations' shadow", {shadowed.left + kShadow / 2, Centre(shadowed).y}, client.DecoratedRect(below)},
    };
    for (const Case& c : cases) {
        client.MovePointer(c.point);
        const std::optional<Screenshot> shot = screen.Capture(CaptureTarget::MouseWindow);
        ASSERT_TRUE(shot) << c.place;
        EXPECT_EQ(shot->area, c.expected) << c.place;
    }
}

// The toolkits' widgets are no X windows: the process of the window under the
// pointer tells of its control there, which is captured instead of the window.
TEST_F(X11ScreenCaptureTest, UnderThePointerTheControlTheWindowsProcessTellsOfIsCaptured)
{
    constexpr uint32_t kProcess = 4242;
    const auto told = client.CreateWindow("Velmora told", {300, 250}, 300, 200, kRed);
    const auto silent = client.CreateWindow("Velmora silent", {700, 250}, 200, 150, kBlue);
    client.SetProcessId(told, kProcess);
    const ScreenRect inside = client.ClientRect(told);
    // A control of 100 by 30 that exists only as this rectangle: no X window is made for it, so
    // its size can reach the capture only through the locator.
    const ScreenRect control{inside.left + 20, inside.top + 30, inside.left + 120, inside.top + 60};
    controls.owner = kProcess;
    controls.control = control;

    const ScreenPoint onControl{control.left + 5, control.top + 5};
    client.MovePointer(onControl);
    std::optional<Screenshot> shot = screen.Capture(CaptureTarget::MouseWindow);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->area, control);
    // The image starts at the control's corner and shows the told window's red, since the picture
    // is still read from the screen.
    EXPECT_EQ(RgbAt(shot->pixels, 0, 0), kRed);
    ASSERT_TRUE(controls.asked);
    EXPECT_EQ(controls.asked->processId, kProcess);
    EXPECT_EQ(controls.asked->point.x, onControl.x);
    EXPECT_EQ(controls.asked->point.y, onControl.y);
    // The locator is given the decorated frame in screen coordinates, not the client area.
    EXPECT_EQ(controls.asked->window, client.DecoratedRect(told));

    // Told of nothing there, the window is captured as before.
    controls.control.reset();
    shot = screen.Capture(CaptureTarget::MouseWindow);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->area, client.DecoratedRect(told));

    // A window that names no process is never asked about.
    controls.asked.reset();
    client.MovePointer(Centre(client.ClientRect(silent)));
    shot = screen.Capture(CaptureTarget::MouseWindow);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->area, client.DecoratedRect(silent));
    // The record was cleared before this capture, so the earlier questions about the other window
    // can't show up here.
    EXPECT_FALSE(controls.asked);
}

TEST_F(X11ScreenCaptureTest, VanishedWindowGivesNothingAndNoError)
{
    const auto window = client.CreateWindow("Velmora vanishing", {100, 100}, 200, 150, kGreen);
    // The frame has to be taken while the window still exists, as it tells where to put the
    // pointer afterwards.
    const ScreenRect frame = client.DecoratedRect(window);
    client.DestroyWindow(window);
    constexpr test_support::XWindowId kNeverMade = 0x7ABCDEF;

    // One id was valid once and the other never was. Xlib's default error handler ends the
    // process, so a BadWindow error left to it would stop the whole test program.
    for (const test_support::XWindowId gone : {window, kNeverMade}) {
        EXPECT_FALSE(screen.CaptureWindow(gone));
    }
    client.MovePointer(Centre(frame));
    const std::optional<Screenshot> underPointer = screen.Capture(CaptureTarget::MouseWindow);
    // Something else may lie under the pointer now, such as the desktop, so a capture is allowed
    // as long as it isn't the old frame.
    EXPECT_FALSE(underPointer && underPointer->area == frame);
    EXPECT_TRUE(screen.Capture(CaptureTarget::FullScreen)) << "the connection survived";
}

// The shared-memory segments this process created that still exist.
int OwnSharedSegments()
{
    // If the table can't be read the count is 0, so the checks for 1 in the test below also show
    // that reading it works.
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the heading
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0;
        long id = 0;
        long permissions = 0;
        unsigned long size = 0;
        long creator = 0;
        // The creator's process id is the fifth column, and the four before it are read only to
        // get there. Segments made by other processes, the X server among them, are not counted.
        if (fields >> key >> id >> permissions >> size >> creator && creator == getpid()) {
            ++count;
        }
    }
    return count;
}

TEST_F(X11ScreenCaptureTest, OneSharedSegmentMadeAtStartServesEveryAreaAndIsGivenBackAtTheEnd)
{
    // Ready before the first capture, so that it costs no more than the later ones.
    EXPECT_EQ(OwnSharedSegments(), 1);
    const auto red = client.CreateWindow("Velmora red", {60, 80}, 300, 200, kRed);
    const ScreenRect redArea = client.ClientRect(red);
    // The sizes go from small to the whole screen and back to 32 by 32, so a segment made anew for
    // a larger or smaller area, and kept beside the first, would show in the count.
    for (const ScreenRect& area : {ScreenRect{0, 0, 64, 48}, redArea, client.ScreenArea(), ScreenRect{10, 10, 42, 42}}) {
        const ScreenImage image = screen.ReadArea(area);
        ASSERT_EQ(image.width, area.Width());
        const ScreenPoint inRed{redArea.right - 3 - area.left, redArea.bottom - 3 - area.top};
        // Only areas that contain the red point are checked for colour. With the red window's
        // right edge at 360, the point is at x = 357 in the first area, which is only 64 wide, so
        // that one is passed over.
        if (inRed.x >= 0 && inRed.y >= 0 && inRed.x < area.Width() && inRed.y < area.Height()) {
            EXPECT_EQ(RgbAt(image, inRed.x, inRed.y), kRed) << area.Width() << "x" << area.Height();
        }
        EXPECT_EQ(OwnSharedSegments(), 1) << area.Width() << "x" << area.Height();
    }
    capture.reset();
    // A removed segment stays in the table until its last user detaches, so 0 here means that the
    // X server has let go of it too.
    EXPECT_EQ(OwnSharedSegments(), 0);
}

TEST_F(X11ScreenCaptureTest, EmptyAreaGivesAnEmptyImage)
{
    // Left equals right, so the area is 0 wide though 40 high. The product is compared because
    // either side being 0 makes the image empty.
    const ScreenImage image = screen.ReadArea({50, 50, 50, 90});
    EXPECT_EQ(image.width * image.height, 0);
}

}  // namespace
}  // namespace velmora
