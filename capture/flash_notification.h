#pragma once

#include <cstdint>

namespace velmora {

// The caption flash that tells the user a capture has happened.
class FlashNotification {
public:
    virtual ~FlashNotification() = default;

    // Switches the window's look now and then every duration seconds, count + 1
    // times in all, and sets it back to normal duration seconds after the last
    // switch; it goes on from the event loop, so that a press made meanwhile is
    // captured at once. A flash already running starts afresh. A negative count
    // only sets the normal look.
    virtual void FlashNotify(int32_t count, float duration) = 0;
};

}  // namespace velmora
