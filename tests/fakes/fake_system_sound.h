#pragma once

#include <functional>

#include "platform/system_sound.h"

namespace velmora::fakes {

// Counts the beeps; onBeep runs at each.
class FakeSystemSound : public SystemSound {
public:
    void Bell() override
    {
        ++beeps;
        if (onBeep) {
            onBeep();
        }
    }

    int beeps = 0;
    std::function<void()> onBeep;
};

}  // namespace velmora::fakes
