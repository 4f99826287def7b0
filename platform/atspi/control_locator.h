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

    // The control's rectangle in the window of the process; nullopt where
    // none can be told in time, and the window itself is what lies there.
    // window: all that the window covers on the screen as the window system
    // has it, its frame and any shadow it draws itself included.
    virtual std::optional<ScreenRect> ControlAt(uint32_t processId, ScreenPoint point, const ScreenRect& window) = 0;
};

}  // namespace velmora
