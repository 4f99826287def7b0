#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/capture_requests.h"

namespace velmora::fakes {

// Hands over captures as another program would and records what each caller
// was told: "saved", or the message.
class FakeCaptureRequests : public CaptureRequests {
public:
    void SetHandler(Handler newHandler) override { handler = std::move(newHandler); }

    // false when no handler takes requests.
    bool Request(int32_t id)
    {
        if (!handler) {
            return false;
        }
        handler(id, CaptureAnswer([this](const std::optional<std::string>& failure) {
                    answers.push_back(failure.value_or("saved"));
                }));
        return true;
    }

    Handler handler;
    std::vector<std::string> answers;
};

}  // namespace velmora::fakes
