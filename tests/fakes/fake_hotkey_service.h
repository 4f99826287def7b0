#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/hotkey_service.h"

namespace velmora::fakes {

// Binds every chord with a key that is not taken (by `taken` or an earlier id)
// and lets the test press a bound id.
class FakeHotkeyService : public HotkeyService {
public:
    bool Bind(int32_t id, const KeyChord& chord) override
    {
        attempts.push_back(id);
        chords[id] = chord;
        if (!grabsKeys || chord.keysym.empty() || taken.count(chord) != 0 || keptByDesktop.count(chord) != 0) {
            return false;
        }
        for (const auto& [otherId, otherChord] : bound) {
            if (otherChord == chord) {
                return false;
            }
        }
        bound[id] = chord;
        return true;
    }

    void Unbind(int32_t id) override
    {
        bound.erase(id);
        unbound.push_back(id);
    }

    void SetHandler(Handler newHandler) override { handler = std::move(newHandler); }
    void SetAvailabilityHandler(AvailabilityHandler newHandler) override { availabilityHandler = std::move(newHandler); }
    bool GrabsKeys() const override { return grabsKeys; }
    std::string RefusalOf(int32_t id) const override
    {
        const auto attempted = chords.find(id);
        return attempted != chords.end() && keptByDesktop.count(attempted->second) != 0 ? keptByDesktop.at(attempted->second)
                                                                                        : std::string();
    }

    // A keyboard change costs the id its key, or gives it back.
    void SetAvailable(int32_t id, bool available)
    {
        if (availabilityHandler) {
            availabilityHandler(id, available);
        }
    }

    // Delivers a press as the desktop would; false when the id is not bound.
    bool Press(int32_t id)
    {
        if (bound.count(id) == 0 || !handler) {
            return false;
        }
        handler(id);
        return true;
    }

    // false: the session keeps every key for itself.
    bool grabsKeys = true;
    // Held by other programs.
    std::set<KeyChord> taken;
    // Kept by the desktop for itself, with the refusal that names its setting.
    std::map<KeyChord, std::string> keptByDesktop;
    // The last chord each id was to be bound to.
    std::map<int32_t, KeyChord> chords;
    std::map<int32_t, KeyChord> bound;
    std::vector<int32_t> attempts;
    std::vector<int32_t> unbound;
    Handler handler;
    AvailabilityHandler availabilityHandler;
};

}  // namespace velmora::fakes
