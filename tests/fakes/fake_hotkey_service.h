#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/hotkey_service.h"

namespace velmora::fakes {

// Grants every combination not taken (by `taken` or an earlier id) and lets the
// test press a registered id.
class FakeHotkeyService : public HotkeyService {
public:
    using Combination = std::pair<int32_t, int32_t>;  // modifiers, virtual key

    bool RegisterHotKey(int32_t id, int32_t modifiers, int32_t virtualKey) override
    {
        const Combination combination{modifiers, virtualKey};
        attempts.push_back(id);
        for (const auto& [otherId, otherCombination] : registered) {
            if (otherCombination == combination) {
                return false;
            }
        }
        if (taken.count(combination) != 0) {
            return false;
        }
        registered[id] = combination;
        return true;
    }

    void UnregisterHotKey(int32_t id) override
    {
        registered.erase(id);
        unregistered.push_back(id);
    }

    void SetHandler(Handler newHandler) override { handler = std::move(newHandler); }
    void SetAvailabilityHandler(AvailabilityHandler newHandler) override { availabilityHandler = std::move(newHandler); }

    // A keyboard change costs the id its key, or gives it back.
    void SetAvailable(int32_t id, bool available)
    {
        if (availabilityHandler) {
            availabilityHandler(id, available);
        }
    }

    // Delivers a press as the desktop would; false when the id is not registered.
    bool Press(int32_t id)
    {
        if (registered.count(id) == 0 || !handler) {
            return false;
        }
        handler(id);
        return true;
    }

    std::set<Combination> taken;
    std::map<int32_t, Combination> registered;
    std::vector<int32_t> attempts;
    std::vector<int32_t> unregistered;
    Handler handler;
    AvailabilityHandler availabilityHandler;
};

}  // namespace velmora::fakes
