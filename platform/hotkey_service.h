#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

// Modifier flags of a hotkey; any combination may be registered.
enum HotkeyModifier : int32_t {
    ModAlt = 1,
    ModControl = 2,
    ModShift = 4,
};

// System-wide hotkeys for one receiver, identified by the receiver's own ids.
class HotkeyService {
public:
    using Handler = std::function<void(int32_t id)>;
    using AvailabilityHandler = std::function<void(int32_t id, bool available)>;

    virtual ~HotkeyService() = default;

    // true when the combination is now this receiver's; false when it is taken
    // by another client, already registered here under another id, or the key
    // has no key on this keyboard.
    virtual bool RegisterHotKey(int32_t id, int32_t modifiers, int32_t virtualKey) = 0;
    virtual void UnregisterHotKey(int32_t id) = 0;
    // Called with the id on each press, from whichever event loop runs.
    virtual void SetHandler(Handler handler) = 0;
    // Called from the event loop with false when a change of the keyboard has
    // cost a registered hotkey its key (the new layout lacks it, or another
    // client holds the combination there), and with true when a later change
    // gives it back. A back end whose hotkeys cannot be lost never calls it.
    virtual void SetAvailabilityHandler(AvailabilityHandler handler) { (void)handler; }
    // false where the session keeps every key for itself: nothing is
    // registered, and the desktop's own key bindings run the captures.
    virtual bool GrabsKeys() const { return true; }
};

}  // namespace velmora
