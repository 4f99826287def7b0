#pragma once

#include <span>
#include <vector>

#include "platform/screen_grabber.h"
#include "platform/x11/x11_attention.h"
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
    // The window asks for attention, which the window manager shows in its own
    // rhythm (X11Attention), from the first switch of a flash until the normal look.
    void FlashWindow(WindowHandle window, bool invert) override;

private:
    ScreenImage EmptyImage() const;
    ScreenImage Composed(const ScreenRect& area, const ScreenRect& visible, const XImage* image,
                         std::span<const uint32_t> colours);

    X11Connection& connection_;
    X11WindowTree tree_;
    X11ScreenReader reader_;
    X11Attention attention_;
    // The area for images that cannot be shown straight from the reader's:
    // partly off the screen (black there), in another pixel layout, or of
    // an indexed screen (given as the colours of its pixel values).
    std::vector<uint32_t> composed_;
};

}  // namespace velmora
