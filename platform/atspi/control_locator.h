#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace velmora {

// Finds the control (a button, an edit) that a window shows at a point, where
// the toolkit's widgets are no windows of the window system's.
class ControlLocator {
public:
    virtual ~ControlLocator() = default;

    // The control's rectangle in the window of the process (screen
    // coordinates, as the window system has the window); nullopt where none
    // can be told in time, and the window itself is what lies there.
    virtual std::optional<ScreenRect> ControlAt(uint32_t processId, ScreenPoint point, const ScreenRect& window) = 0;
};

}  // namespace velmora
