#pragma once

#include <chrono>
#include <vector>

#include "platform/window_attention.h"

namespace velmora::fakes {

// Records each beat of a flash and its end, with the window and the time, and
// the windows activated.
class FakeWindowAttention : public WindowAttention {
public:
    struct Step {
        const QWidget* window;
        bool demand;  // false: withdrawn
        std::chrono::steady_clock::time_point when;
    };

    void Demand(const QWidget& window) override { steps.push_back({&window, true, std::chrono::steady_clock::now()}); }
    void Withdraw(const QWidget& window) override
    {
        steps.push_back({&window, false, std::chrono::steady_clock::now()});
    }
    void Activate(QWidget& window) override { activated.push_back(&window); }

    std::vector<Step> steps;
    std::vector<const QWidget*> activated;
};

}  // namespace velmora::fakes
