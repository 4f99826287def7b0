#pragma once

#include <optional>

#include "platform/atspi/control_locator.h"

namespace velmora::fakes {

// Tells of one control, to the process it belongs to, wherever the point
// lies; records what it was asked.
class FakeControlLocator : public ControlLocator {
public:
    struct Question {
        uint32_t processId;
        ScreenPoint point;
        ScreenRect window;
    };

    std::optional<ScreenRect> ControlAt(uint32_t processId, ScreenPoint point, const ScreenRect& window) override
    {
        asked = Question{processId, point, window};
        return processId == owner ? control : std::nullopt;
    }

    uint32_t owner = 0;
    std::optional<ScreenRect> control;
    std::optional<Question> asked;
};

}  // namespace velmora::fakes
