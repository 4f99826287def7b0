#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/wayland/screenshot_portal.h"

namespace velmora {

// The compositor's outputs, read through the wlr-screencopy protocol on a
// connection of its own, or through the Screenshot portal where the
// compositor offers no such protocol: the whole layout as one picture, as the
// X11 root is.
class WaylandScreen {
public:
    // Connects to the session's compositor (WAYLAND_DISPLAY). Throws
    // PlatformError when there is none.
    static std::unique_ptr<WaylandScreen> Connect();
    ~WaylandScreen();
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    // Empty when the screen can be read; otherwise why it cannot. The first
    // call needs the Qt application (it may ask the session bus for the portal).
    std::string CaptureProblem();
    // The rectangle that holds every output, in the compositor's layout.
    ScreenRect Layout();
    // Every output's current picture at its place in Layout(), XRGB words,
    // black where no output is; stays valid until the next call. Throws
    // PlatformError.
    const std::vector<uint32_t>& Capture(ScreenRect& layout);

private:
    struct Connection;
    explicit WaylandScreen(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    // Whether the portal offers screenshots, once asked; asked only where the
    // compositor lets no client read the screen.
    std::optional<bool> portalOffered_;
    ScreenshotPortal portal_;
    std::vector<uint32_t> pixels_;
};

}  // namespace velmora
