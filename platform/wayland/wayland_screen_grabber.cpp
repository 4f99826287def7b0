/*
 * Serves an interface built on window handles where no such handles exist, by letting two fixed
 * values stand for the layout and for one remembered rectangle. GetForegroundWindow must run
 * before GetWindowRect can tell that rectangle, which then goes to GrabScreenArea as a plain area.
 * The queries a capture starts from check first that the screen can be read.
 */
#include "platform/wayland/wayland_screen_grabber.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// Wayland gives clients no handles of other windows: these stand for the
// whole layout and for the window last found.
constexpr WindowHandle kDesktop{1};
constexpr WindowHandle kFoundWindow{2};

}  // namespace

WaylandScreenGrabber::WaylandScreenGrabber(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows)
    : screen_(screen), windows_(std::move(windows))
{
}

// Throws the screen's own reason. Its callers run it before anything else, so that an unreadable
// screen is reported ahead of missing window information.
void WaylandScreenGrabber::RequireCapturePath() const
{
    if (const std::string problem = screen_.CaptureProblem(); !problem.empty()) {
        throw PlatformError(problem);
    }
}

WindowHandle WaylandScreenGrabber::GetDesktopWindow()
{
    RequireCapturePath();
    return kDesktop;
}

WindowHandle WaylandScreenGrabber::GetForegroundWindow()
{
    RequireCapturePath();
    if (!windows_->TellsFocusedWindow()) {
        throw PlatformError("このデスクトップはアクティブウィンドウを Velmora に知らせません");
    }
    // Replaces the rectangle of any earlier find, so a kFoundWindow handle still held now stands
    // for this window. Without a focused window the rectangle is cleared and the handle is None.
    foundWindow_ = windows_->FocusedWindow();
    return foundWindow_ ? kFoundWindow : WindowHandle::None;
}

std::optional<ScreenPoint> WaylandScreenGrabber::GetCursorPos()
{
    // Decides only which message is thrown; no path returns a point.
    RequireCapturePath();
    throw PlatformError("このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
}

WindowHandle WaylandScreenGrabber::WindowFromPoint(ScreenPoint)
{
    return WindowHandle::None;
}

std::optional<ScreenRect> WaylandScreenGrabber::GetWindowRect(WindowHandle window)
{
    if (window == kDesktop) {
        return screen_.Layout();
    }
    // Answered from the stored rectangle, without asking the compositor: a window moved since
    // GetForegroundWindow is still told at its old place. Empty before the first find and after
    // one that found nothing.
    if (window == kFoundWindow) {
        return foundWindow_;
    }
    return std::nullopt;
}

std::optional<ScreenImage> WaylandScreenGrabber::GrabScreenArea(WindowHandle, const ScreenRect& area)
{
    ScreenImage image;
    image.width = std::max(area.Width(), 0);
    image.height = std::max(area.Height(), 0);
    image.bytesPerLine = image.width * static_cast<int32_t>(sizeof(uint32_t));
    // An empty or reversed rectangle has been clamped to a zero side, and no capture is made for
    // it.
    if (image.width == 0 || image.height == 0) {
        return image;
    }
    ScreenRect layout;
    const std::vector<uint32_t>& screen = screen_.Capture(layout);
    if (area.left == layout.left && area.top == layout.top && area.Width() == layout.Width() &&
        area.Height() == layout.Height()) {
        image.pixels = reinterpret_cast<const uint8_t*>(screen.data());
        return image;
    }
    // Parts of the area off every output are black, as off the X11 root.
    composed_.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    const int32_t left = std::max(area.left, layout.left);
    const int32_t right = std::min(area.right, layout.right);
    // Rows and columns are placed relative to the area's own corner. For an area from -10 to 90
    // across and a layout starting at 0, left is 0 and right is 90: each row is written from word
    // 10 on, 90 words long, and its first 10 words stay black.
    for (int32_t y = std::max(area.top, layout.top); y < std::min(area.bottom, layout.bottom) && left < right; ++y) {
        std::memcpy(composed_.data() + static_cast<size_t>(y - area.top) * image.width + (left - area.left),
                    screen.data() + static_cast<size_t>(y - layout.top) * layout.Width() + (left - layout.left),
                    static_cast<size_t>(right - left) * sizeof(uint32_t));
    }
    image.pixels = reinterpret_cast<const uint8_t*>(composed_.data());
    return image;
}

void WaylandScreenGrabber::FlashWindow(WindowHandle, bool) {}

}  // namespace velmora
