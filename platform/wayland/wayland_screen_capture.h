#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/screen_capture.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/window_information.h"

namespace velmora {

// Captures on a Wayland desktop: the screen from the compositor's outputs,
// the windows' rectangles from what the compositor tells. A target it tells
// nothing about is refused in the capabilities with a message saying so,
// rather than captured as another area; where the screen cannot be read at
// all, every target is refused with the reason.
class WaylandScreenCapture : public ScreenCapture {
public:
    WaylandScreenCapture(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows);

    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

private:
    std::optional<ScreenRect> AreaOf(CaptureTarget target);
    ScreenImage ReadArea(const ScreenRect& area);

    WaylandScreen& screen_;
    std::unique_ptr<WindowInformation> windows_;
    // The area for captures of less than the whole layout.
    std::vector<uint32_t> composed_;
};

}  // namespace velmora
