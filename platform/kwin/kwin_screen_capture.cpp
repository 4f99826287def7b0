/*
 * Captures the whole workspace or one window through KWin and tells its place in the picture's
 * pixels. For a window, KWinWindows finds the frame, the part on the outputs is cut out, and
 * KWinScreenshots takes that area.
 */
#include "platform/kwin/kwin_screen_capture.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/platform_error.h"
#include "platform/wayland/output_layout.h"

namespace velmora {

KWinScreenCapture::KWinScreenCapture(ScreenCapture& layout, QDBusConnection bus)
    : layout_(layout), screenshots_(bus), windows_(std::move(bus))
{
}

CaptureCapabilities KWinScreenCapture::Capabilities()
{
    return {};
}

ScreenRect KWinScreenCapture::ScreenArea()
{
    return layout_.ScreenArea();
}

std::optional<Screenshot> KWinScreenCapture::Capture(CaptureTarget target)
{
    if (target != CaptureTarget::FullScreen) {
        return CaptureWindow(target);
    }
    const ScreenImage pixels = screenshots_.Workspace();
    return Screenshot{{0, 0, pixels.width, pixels.height}, pixels};
}

std::optional<Screenshot> KWinScreenCapture::CaptureWindow(CaptureTarget target)
{
    const KWinWindowsReport windows = windows_.Read();
    const std::optional<ScreenRect> frame =
        target == CaptureTarget::ActiveWindow ? windows.active : windows.underPointer;
    // Having no such window is an ordinary result without a picture; a window wholly outside the
    // outputs is an error.
    if (!frame) {
        return std::nullopt;
    }
    const std::optional<ScreenRect> shown = PartOnOutputs(*frame, windows.outputs);
    if (!shown) {
        throw PlatformError(std::string(CaptureTargetTitle(target)) + "が画面の外にあるため、キャプチャできません");
    }
    const ScreenImage pixels = screenshots_.Area(*shown);
    // The picture is at its outputs' scale: so is its place.
    const double scale = static_cast<double>(pixels.width) / shown->Width();
    const auto left = static_cast<int32_t>(std::lround(shown->left * scale));
    const auto top = static_cast<int32_t>(std::lround(shown->top * scale));
    return Screenshot{{left, top, left + pixels.width, top + pixels.height}, pixels};
}

}  // namespace velmora
