#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/capture_requests.h"

namespace velmora {

// Hands hotkey presses and handed-over captures to the capture one at a time,
// in the order they came. One that arrives while the main window is still
// being built, or while a capture is running (one whose message box runs an
// event loop), waits until the window is ready or that capture has ended: no
// capture starts inside another and takes its file name, and none is lost.
class HotkeyDispatcher {
public:
    // A handed-over capture brings the answer its caller waits for; a press an empty one.
    using Capture = std::function<void(int32_t id, const CaptureAnswer& answer)>;

    explicit HotkeyDispatcher(Capture capture);

    void OnHotkey(int32_t id, CaptureAnswer answer = {});
    // The main window is complete: the presses held back so far run now.
    void SetReady();
    // No capture starts any more: those waiting and those still to come are
    // dropped, their callers told that nothing was saved. `then` runs once no
    // capture is running: at once, or when the one in progress has returned.
    void Stop(std::function<void()> then);

private:
    void RunPending();

    Capture capture_;
    std::deque<std::pair<int32_t, CaptureAnswer>> pending_;
    std::function<void()> afterStop_;
    bool ready_ = false;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace velmora
