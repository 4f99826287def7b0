#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace velmora {

// Hands hotkey presses to the capture one at a time, in the order they came.
// A press that arrives while the main window is still being built, or while a
// capture is running (one whose message box runs an event loop), waits until
// the window is ready or that capture has ended: no capture starts inside
// another and takes its file name, and no press is lost.
class HotkeyDispatcher {
public:
    using Capture = std::function<void(int32_t id)>;

    explicit HotkeyDispatcher(Capture capture);

    void OnHotkey(int32_t id);
    // The main window is complete: the presses held back so far run now.
    void SetReady();

private:
    void RunPending();

    Capture capture_;
    std::deque<int32_t> pending_;
    bool ready_ = false;
    bool running_ = false;
};

}  // namespace velmora
