/*
 * Reads and dispatches Wayland events under one fixed deadline. Next does a single step: it
 * dispatches what is queued, or else sends pending requests, polls the socket and reads. Roundtrip
 * repeats Next until the compositor answers a sync request. A prepared read must end in either a
 * read or a cancel, so each way out of Next after the preparation does one of the two.
 */
#include "platform/wayland/wayland_dispatch.h"

#include <poll.h>

#include <cerrno>
#include <memory>

#include <wayland-client.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

PlatformError LostConnection()
{
    return PlatformError("Wayland のコンポジタとの接続が切れました");
}

void SyncDone(void* data, wl_callback*, uint32_t)
{
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener kSyncListener = {SyncDone};

}  // namespace

WaylandDispatch::WaylandDispatch(wl_display* display, std::chrono::steady_clock::time_point deadline)
    : display_(display), deadline_(deadline)
{
}

bool WaylandDispatch::Next()
{
    // Events already read wait in the queue: they come first.
    if (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            throw LostConnection();
        }
        return true;
    }
    pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
    if (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            throw LostConnection();
        }
        // The socket is full: poll wakes for room to send too, and the next call flushes the rest.
        socket.events |= POLLOUT;
    }
    // Rounded up, so that 0.3 ms left waits 1 ms instead of counting as passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        wl_display_cancel_read(display_);
        return false;
    }
    const int ready = poll(&socket, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
        wl_display_cancel_read(display_);
        throw LostConnection();
    }
    if (ready <= 0 || (socket.revents & (POLLIN | POLLERR | POLLHUP)) == 0) {
        // Timed out, interrupted, or only room to send: the next call sees which.
        wl_display_cancel_read(display_);
        // Room to send gives true at once; a timeout gives true only if time is still left.
        return ready != 0 || std::chrono::steady_clock::now() < deadline_;
    }
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        throw LostConnection();
    }
    return true;
}

bool WaylandDispatch::Roundtrip()
{
    bool done = false;
    // Declared after done and so destroyed before it: when the deadline passes first, no late
    // answer can write to a variable that is gone.
    const std::unique_ptr<wl_callback, decltype(&wl_callback_destroy)> sync(wl_display_sync(display_),
                                                                            wl_callback_destroy);
    wl_callback_add_listener(sync.get(), &kSyncListener, &done);
    bool inTime = true;
    while (!done && inTime) {
        inTime = Next();
    }
    return done;
}

}  // namespace velmora
