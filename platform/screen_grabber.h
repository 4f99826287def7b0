#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/screen_image.h"
#include "platform/window_handle.h"

namespace velmora {

// The window-system operations one capture needs.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;

    // The root window, whose rectangle is the whole screen.
    virtual WindowHandle GetDesktopWindow() = 0;
    // The top-level window the user works in, or None.
    virtual WindowHandle GetForegroundWindow() = 0;
    virtual std::optional<ScreenPoint> GetCursorPos() = 0;
    // The innermost window at the point (a framed window when the point is on
    // its decorations), or None.
    virtual WindowHandle WindowFromPoint(ScreenPoint point) = 0;
    // The window's rectangle with its frame and title bar; nullopt when it is gone.
    virtual std::optional<ScreenRect> GetWindowRect(WindowHandle window) = 0;

    // What the screen shows in the area (windows lying over it included; parts
    // off the screen black). An empty area gives an empty image. nullopt when
    // the window has vanished meanwhile.
    virtual std::optional<ScreenImage> GrabScreenArea(WindowHandle window, const ScreenRect& area) = 0;

    // true: switch the window's attention look; false: back to normal.
    virtual void FlashWindow(WindowHandle window, bool invert) = 0;
};

}  // namespace velmora
