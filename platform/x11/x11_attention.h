#pragma once

#include <chrono>

#include "platform/x11/x11_connection.h"

namespace velmora {

// A window's request for the user's attention (the urgency hint and
// _NET_WM_STATE_DEMANDS_ATTENTION), which the window manager shows in its own
// way and rhythm: openbox blinks the caption, others mark the task-bar entry.
//
// The request is made once and withdrawn once per flash, never toggled at the
// flash's own pace, and not made again until kRest has passed since it was
// withdrawn. openbox 3.6 blinks from a timer that only notices a withdrawal at
// its next tick (0.6 s); a request made again before that starts a second
// timer, and the first one, which the window no longer knows of, fires on the
// freed frame once the window has gone and crashes the window manager.
class X11Attention {
public:
    static constexpr std::chrono::milliseconds kRest{1000};

    explicit X11Attention(X11Connection& connection);

    // Asks for attention for the window, unless it is already asked for or was
    // withdrawn less than kRest ago.
    void Request(Window window);
    // Withdraws the request and returns once the window manager has taken the
    // state off the window (or a short while has passed): the window may be
    // destroyed right after.
    void Withdraw(Window window);

private:
    void Set(Window window, bool wanted);
    bool WindowManagerShowsAttention(Window window);

    X11Connection& connection_;
    Window requested_ = 0;
    std::chrono::steady_clock::time_point withdrawnAt_{};
};

}  // namespace velmora
