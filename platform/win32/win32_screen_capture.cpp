/*
 * Takes screenshots by first finding the target's rectangle and then reading those pixels from the
 * screen. Window captures therefore include whatever covers the window at that moment.
 */
#include "platform/win32/win32_screen_capture.h"

#include "platform/win32/window_frames.h"

namespace velmora {

CaptureCapabilities Win32ScreenCapture::Capabilities()
{
    return {};
}

ScreenRect Win32ScreenCapture::ScreenArea()
{
    return VirtualScreen();
}

std::optional<Screenshot> Win32ScreenCapture::Capture(CaptureTarget target)
{
    switch (target) {
    case CaptureTarget::FullScreen:
    // A region gets the whole virtual screen too; no selected rectangle is known here.
    case CaptureTarget::Region: {
        const ScreenRect area = VirtualScreen();
        return Screenshot{area, grabber_.Grab(area)};
    }
    case CaptureTarget::ActiveWindow:
        return CaptureWindow(::GetForegroundWindow());
    case CaptureTarget::MouseWindow:
        return CaptureWindow(WindowUnderPointer());
    }
    return std::nullopt;
}

std::optional<Screenshot> Win32ScreenCapture::CaptureWindow(HWND window)
{
    // GetForegroundWindow may give null, for instance while activation moves between windows.
    if (window == nullptr) {
        return std::nullopt;
    }
    const std::optional<ScreenRect> area = VisibleAreaOf(window);
    if (!area) {
        return std::nullopt;
    }
    return Screenshot{*area, grabber_.Grab(*area)};
}

}  // namespace velmora
