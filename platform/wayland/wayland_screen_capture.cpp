/*
 * Turns a capture target into a rectangle and then into pixels, both in the coordinates of the
 * screen's picture. Capture asks Capabilities first, so a refused target ends in a PlatformError
 * with the reason given there; AreaOf then finds the rectangle and ReadArea reads it. The returned
 * pixels lie in the screen's buffer or in composed_, so they must be used before the next capture.
 */
#include "platform/wayland/wayland_screen_capture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/platform_error.h"

namespace velmora {

WaylandScreenCapture::WaylandScreenCapture(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows)
    : screen_(screen), windows_(std::move(windows))
{
}

CaptureCapabilities WaylandScreenCapture::Capabilities()
{
    CaptureCapabilities capabilities;
    // An unreadable screen gives each target in the table the same reason, and the early return
    // leaves the window information unasked.
    if (const std::string problem = screen_.CaptureProblem(); !problem.empty()) {
        for (const auto& [target, name] : kCaptureTargetNames) {
            capabilities.Refuse(target, problem);
        }
        return capabilities;
    }
    if (!windows_->TellsFocusedWindow()) {
        capabilities.Refuse(CaptureTarget::ActiveWindow, "このデスクトップはアクティブウィンドウを Velmora に知らせません");
    }
    // Wayland tells no client where the pointer is.
    capabilities.Refuse(CaptureTarget::MouseWindow, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    return capabilities;
}

ScreenRect WaylandScreenCapture::ScreenArea()
{
    return screen_.Layout();
}

std::optional<Screenshot> WaylandScreenCapture::Capture(CaptureTarget target)
{
    if (const std::string reason = Capabilities().ReasonFor(target); !reason.empty()) {
        throw PlatformError(reason);
    }
    const std::optional<ScreenRect> area = AreaOf(target);
    // Empty here means that no window has the focus, an ordinary outcome; refused targets have
    // already thrown above.
    if (!area) {
        return std::nullopt;
    }
    return Screenshot{*area, ReadArea(*area)};
}

std::optional<ScreenRect> WaylandScreenCapture::AreaOf(CaptureTarget target)
{
    switch (target) {
    case CaptureTarget::FullScreen:
    case CaptureTarget::Region:
        return screen_.Layout();
    case CaptureTarget::ActiveWindow:
        return windows_->FocusedWindow();
    case CaptureTarget::MouseWindow:
        // Refused in the capabilities.
        break;
    }
    return std::nullopt;
}

ScreenImage WaylandScreenCapture::ReadArea(const ScreenRect& area)
{
    ScreenImage image;
    image.width = std::max(area.Width(), 0);
    image.height = std::max(area.Height(), 0);
    image.bytesPerLine = image.width * static_cast<int32_t>(sizeof(uint32_t));
    if (image.width == 0 || image.height == 0) {
        return image;
    }
    ScreenRect layout;
    const ScreenImage screen = screen_.Capture(layout);
    // A full-screen capture normally ends here without a copy. If the outputs changed after AreaOf
    // asked for the layout, the rectangles differ and the copy below fits the new picture into the
    // old area.
    if (area == layout) {
        return screen;
    }
    // Parts of the area off every output are black, as off the X11 root.
    composed_.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    const int32_t left = std::max(area.left, layout.left);
    const int32_t right = std::min(area.right, layout.right);
    // Copies only the overlap. With the layout at 0, 0 and an area from 100, 50 to 300, 150, row
    // 50 goes to word 0 of composed_, read 50 lines down and 400 bytes in, 200 words long. An area
    // wholly beside the layout makes right - left negative, which as a size_t would be a huge
    // length, hence left < right in the condition.
    for (int32_t y = std::max(area.top, layout.top); y < std::min(area.bottom, layout.bottom) && left < right; ++y) {
        std::memcpy(composed_.data() + static_cast<size_t>(y - area.top) * image.width + (left - area.left),
                    screen.pixels + static_cast<ptrdiff_t>(y - layout.top) * screen.bytesPerLine +
                        static_cast<ptrdiff_t>(left - layout.left) * static_cast<ptrdiff_t>(sizeof(uint32_t)),
                    static_cast<size_t>(right - left) * sizeof(uint32_t));
    }
    image.pixels = reinterpret_cast<const uint8_t*>(composed_.data());
    return image;
}

}  // namespace velmora
