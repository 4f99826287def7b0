#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/screen_image.h"
#include "platform/wayland/screenshot_portal.h"

namespace velmora {

// The compositor's outputs, read through the wlr-screencopy protocol on a
// connection of its own, or through the Screenshot portal where the
// compositor offers no such protocol: the whole layout as one picture, as the
// X11 root is. The picture is at the greatest output scale, each output
// turned upright and the others scaled up to it, so that a HiDPI output keeps
// every pixel; rectangles are told in the picture's pixels. No call waits
// for the compositor longer than kAnswerTime.
class WaylandScreen {
public:
    static constexpr std::chrono::seconds kAnswerTime{2};

    // Connects to the session's compositor (WAYLAND_DISPLAY). Throws
    // PlatformError when there is none or it does not answer.
    static std::unique_ptr<WaylandScreen> Connect();
    ~WaylandScreen();
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    // Whether the compositor draws its clients' window frames when they ask
    // (it offers xdg-decoration).
    bool CompositorDrawsFrames() const;
    // Empty when the screen can be read; otherwise why it cannot. Needs the
    // Qt application where it asks the session bus for the portal, anew on
    // each call.
    std::string CaptureProblem();
    // The rectangle that holds every output: the whole picture, its top left
    // at 0, 0. Throws PlatformError.
    ScreenRect Layout();
    // The part of a rectangle of the compositor's layout (a window's) that
    // lies on the outputs, in the picture's pixels; nullopt when no part of it
    // does. Throws PlatformError.
    std::optional<ScreenRect> OnOutputs(const ScreenRect& rect);
    // Every output's current picture at its place in Layout(), XRGB words
    // (the top byte unused), black where no output is; stays valid until the
    // next call. The outputs are all asked at once, each into a buffer kept
    // for its next capture; where one output is the whole picture its buffer
    // is the picture. Throws PlatformError.
    ScreenImage Capture(ScreenRect& layout);

private:
    struct Connection;
    explicit WaylandScreen(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    // Asked only where the compositor lets no client read the screen.
    ScreenshotPortal portal_;
    // The outputs' pictures put together, where no one output is the picture.
    std::vector<uint32_t> pixels_;
};

}  // namespace velmora
