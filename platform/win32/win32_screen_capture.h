#pragma once

#include "platform/screen_capture.h"
#include "platform/win32/screen_grabber.h"

namespace velmora {

// Captures on the Windows desktop: the virtual screen (every monitor), the
// foreground window and the control under the pointer as the user sees them.
class Win32ScreenCapture : public ScreenCapture {
public:
    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

private:
    std::optional<Screenshot> CaptureWindow(HWND window);

    ScreenGrabber grabber_;
};

}  // namespace velmora
