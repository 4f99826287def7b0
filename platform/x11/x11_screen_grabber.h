#pragma once

#include <vector>

#include "platform/screen_grabber.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen_reader.h"
#include "platform/x11/x11_window_tree.h"

namespace velmora {

class X11ScreenGrabber : public ScreenGrabber {
public:
    X11ScreenGrabber(X11Connection& connection, bool useSharedMemory);

    WindowHandle GetDesktopWindow() override;
    WindowHandle GetForegroundWindow() override;
    std::optional<ScreenPoint> GetCursorPos() override;
    WindowHandle WindowFromPoint(ScreenPoint point) override;
    std::optional<ScreenRect> GetWindowRect(WindowHandle window) override;
    // Throws PlatformError when the server refuses to give the screen's pixels.
    std::optional<ScreenImage> GrabScreenArea(WindowHandle window, const ScreenRect& area) override;
    // The urgency hint and _NET_WM_STATE_DEMANDS_ATTENTION, which desktops show
    // by flashing the window's caption or task-bar entry.
    void FlashWindow(WindowHandle window, bool invert) override;

private:
    ScreenImage EmptyImage() const;
    ScreenImage Composed(const ScreenRect& area, const ScreenRect& visible, const XImage* image);

    X11Connection& connection_;
    X11WindowTree tree_;
    X11ScreenReader reader_;
    // The area for images that cannot be shown straight from the reader's:
    // partly off the screen (black there) or in another pixel layout.
    std::vector<uint32_t> composed_;
};

}  // namespace velmora
