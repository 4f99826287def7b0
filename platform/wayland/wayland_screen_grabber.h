#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/screen_grabber.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/window_information.h"

namespace velmora {

// Captures on a Wayland desktop: the screen from the compositor's outputs,
// the windows' rectangles from what the compositor tells. Where it tells
// nothing about a target, the capture of that target fails with a message
// saying so, rather than saving another area. Where the screen cannot be read
// at all, every capture fails with the reason.
class WaylandScreenGrabber : public ScreenGrabber {
public:
    WaylandScreenGrabber(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows);

    WindowHandle GetDesktopWindow() override;
    WindowHandle GetForegroundWindow() override;
    std::optional<ScreenPoint> GetCursorPos() override;
    WindowHandle WindowFromPoint(ScreenPoint point) override;
    std::optional<ScreenRect> GetWindowRect(WindowHandle window) override;
    std::optional<ScreenImage> GrabScreenArea(WindowHandle window, const ScreenRect& area) override;
    // Nothing: Wayland lets no client mark its own window for attention in a
    // way the compositors show; the beeps tell that the capture happened.
    void FlashWindow(WindowHandle window, bool invert) override;

private:
    void RequireCapturePath() const;

    WaylandScreen& screen_;
    std::unique_ptr<WindowInformation> windows_;
    // The rectangle of the window last found, which its handle stands for.
    std::optional<ScreenRect> foundWindow_;
    std::vector<uint32_t> composed_;
};

}  // namespace velmora
