#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace velmora {

// The compositor's outputs, read through the wlr-screencopy protocol on a
// connection of its own: the whole layout as one picture, as the X11 root is.
class WaylandScreen {
public:
    // Connects to the session's compositor (WAYLAND_DISPLAY). Throws
    // PlatformError when there is none.
    static std::unique_ptr<WaylandScreen> Connect();
    ~WaylandScreen();
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    // Empty when the screen can be read; otherwise why it cannot.
    std::string CaptureProblem() const;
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
    std::vector<uint32_t> pixels_;
};

}  // namespace velmora
