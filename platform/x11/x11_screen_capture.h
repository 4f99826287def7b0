#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/atspi/control_locator.h"
#include "platform/screen_capture.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen_reader.h"
#include "platform/x11/x11_window_tree.h"

namespace velmora {

// Captures on an X11 screen: every target, the windows as the window manager
// has framed them (X11WindowTree), the pixels read from the root window.
// Under the mouse, the control that the client window's process tells of
// there (its toolkit's widgets are no X windows), else the window.
class X11ScreenCapture : public ScreenCapture {
public:
    // useSharedMemory false: the screen is read with XGetImage even where
    // MIT-SHM is offered.
    X11ScreenCapture(X11Connection& connection, bool useSharedMemory, ControlLocator& controls);

    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

    // The window as the screen shows it; nothing when it has gone. Throws
    // PlatformError when the server refuses the screen's pixels.
    std::optional<Screenshot> CaptureWindow(Window window);
    // What the screen shows in the area (parts off the screen black); an
    // empty area gives an empty image. Valid until the next read. Throws
    // PlatformError when the server refuses the screen's pixels.
    ScreenImage ReadArea(const ScreenRect& area);

private:
    std::optional<Screenshot> CaptureFullScreen();
    std::optional<Screenshot> CaptureActiveWindow();
    std::optional<Screenshot> CaptureMouseWindow();
    // The control that the client's process tells of at the point, within the client.
    std::optional<ScreenRect> ControlAt(Window client, ScreenPoint point);
    ScreenImage EmptyImage() const;
    ScreenImage Composed(const ScreenRect& area, const ScreenRect& visible, const XImage* image,
                         std::span<const uint32_t> colours);

    X11Connection& connection_;
    ControlLocator& controls_;
    X11WindowTree tree_;
    X11ScreenReader reader_;
    // The area for images that cannot be shown straight from the reader's:
    // partly off the screen (black there), in another pixel layout, or of
    // an indexed screen (given as the colours of its pixel values).
    std::vector<uint32_t> composed_;
};

}  // namespace velmora
