#pragma once

#include <chrono>

struct wl_display;

namespace velmora {

// Handles a display's events without waiting past a deadline, so that a
// compositor that stops answering holds the caller up for a bounded time.
class WaylandDispatch {
public:
    WaylandDispatch(wl_display* display, std::chrono::steady_clock::time_point deadline);

    // Sends what was asked, then handles the events that came, waiting for
    // some if none had. false when the deadline passed first. Throws
    // PlatformError when the connection is lost.
    bool Next();
    // Waits until the compositor has answered every request sent before.
    // false when the deadline passed first.
    bool Roundtrip();

private:
    wl_display* display_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace velmora
