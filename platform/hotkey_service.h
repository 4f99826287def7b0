#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/key_chord.h"

namespace velmora {

// System-wide hotkeys for one receiver, identified by the receiver's own ids.
class HotkeyService {
public:
    using Handler = std::function<void(int32_t id)>;
    using AvailabilityHandler = std::function<void(int32_t id, bool available)>;

    virtual ~HotkeyService() = default;

    // true when the chord is now this receiver's; false when another client
    // holds it, it is already bound here under another id, or no key of this
    // keyboard makes it.
    virtual bool Bind(int32_t id, const KeyChord& chord) = 0;
    // Why the last Bind of the id was refused, as the user is told it (the
    // desktop's setting that keeps the key, and how to free it); empty when
    // the back end cannot tell.
    virtual std::string RefusalOf(int32_t id) const
    {
        (void)id;
        return {};
    }
    virtual void Unbind(int32_t id) = 0;
    // Called with the id on each press, from whichever event loop runs.
    virtual void SetHandler(Handler handler) = 0;
    // Called from the event loop with false when a change of the keyboard has
    // cost a bound hotkey its key (the new layout lacks it, or another client
    // holds the chord there), and with true when a later change gives it
    // back. A back end whose hotkeys cannot be lost never calls it.
    virtual void SetAvailabilityHandler(AvailabilityHandler handler) { (void)handler; }
    // false where the session keeps every key for itself: nothing is bound,
    // and the desktop's own key bindings run the captures.
    virtual bool GrabsKeys() const { return true; }
};

}  // namespace velmora
