#pragma once

#include <memory>
#include <optional>

#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/window_information.h"

namespace velmora {

// The compositor's windows as the screen's picture shows them: in the
// picture's pixels, and only the part of each that lies on the outputs.
class WindowsOnScreen : public WindowInformation {
public:
    WindowsOnScreen(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows);

    bool TellsFocusedWindow() const override;
    // Throws PlatformError when the window lies wholly off the outputs, as
    // there is nothing of it to save.
    std::optional<ScreenRect> FocusedWindow() override;

private:
    WaylandScreen& screen_;
    std::unique_ptr<WindowInformation> windows_;
};

}  // namespace velmora
