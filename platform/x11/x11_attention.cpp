/*
 * Asks the window manager to mark a window as wanting attention, and takes that back. At most one
 * window holds a request at a time. Both directions go through Set, which changes the urgency hint
 * and sends the _NET_WM_STATE message; a withdrawal then polls the window's state, blocking the
 * caller until the mark is gone or the wait runs out.
 */
#include "platform/x11/x11_attention.h"

#include <algorithm>
#include <thread>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_window_property.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// _NET_WM_STATE client message actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kSourceApplication = 1;

// How long a withdrawal waits for the window manager to drop the state.
constexpr auto kWindowManagerWait = std::chrono::milliseconds(250);

}  // namespace

X11Attention::X11Attention(X11Connection& connection) : connection_(connection) {}

void X11Attention::Request(Window window)
{
    if (requested_ == window) {
        return;
    }
    // This withdrawal starts the rest as well, so the new window's request is left to a later
    // call.
    if (requested_ != 0) {
        Withdraw(requested_);
    }
    // A zero time point means that nothing was withdrawn yet.
    if (withdrawnAt_ != Clock::time_point{} && Clock::now() - withdrawnAt_ < kRest) {
        return;
    }
    Set(window, true);
    requested_ = window;
}

void X11Attention::Withdraw(Window window)
{
    if (requested_ != window) {
        return;
    }
    requested_ = 0;
    Set(window, false);
    const Clock::time_point deadline = Clock::now() + kWindowManagerWait;
    while (WindowManagerShowsAttention(window) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Taken after the wait, so the rest counts from the end of the withdrawal.
    withdrawnAt_ = Clock::now();
}

void X11Attention::Set(Window window, bool wanted)
{
    Display* display = connection_.Get();
    // Set before the first request: Xlib's default handler would end the program over a window
    // that is gone.
    X11ErrorTrap trap(display);
    XWMHints* current = XGetWMHints(display, window);
    XWMHints hints{};
    if (current != nullptr) {
        // XSetWMHints replaces the whole property, so the other hints are carried over.
        hints = *current;
        XFree(current);
    }
    if (trap.Failed()) {
        return;
    }
    hints.flags = wanted ? (hints.flags | XUrgencyHint) : (hints.flags & ~XUrgencyHint);
    XSetWMHints(display, window, &hints);

    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = connection_.AtomNamed("_NET_WM_STATE");
    message.xclient.format = 32;
    message.xclient.data.l[0] = wanted ? kStateAdd : kStateRemove;
    message.xclient.data.l[1] = static_cast<long>(connection_.AtomNamed("_NET_WM_STATE_DEMANDS_ATTENTION"));
    message.xclient.data.l[3] = kSourceApplication;
    // Window managers listen on the root window with these masks; a client asks them to change the
    // state instead of writing it itself.
    XSendEvent(display, connection_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    // A window that went away meanwhile has nothing left to flash.
    static_cast<void>(trap.SyncFailed());
}

bool X11Attention::WindowManagerShowsAttention(Window window)
{
    const auto states =
        ReadProperty32(connection_.Get(), window, connection_.AtomNamed("_NET_WM_STATE"), XA_ATOM, 64);
    const Atom attention = connection_.AtomNamed("_NET_WM_STATE_DEMANDS_ATTENTION");
    // An unreadable property counts as no mark, which ends the wait.
    return states && std::find(states->begin(), states->end(), attention) != states->end();
}

}  // namespace velmora
