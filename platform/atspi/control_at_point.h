#pragma once

#include <cstdint>
#include <optional>

#include "platform/atspi/accessibility_tree.h"
#include "platform/geometry.h"

namespace velmora {

// The control that the process's window shows at the point: the deepest
// object there that the accessibility bus says is showing, below the window
// itself, within the window's rectangle (screen coordinates, all that the
// window system's window covers). The process's top-levels that lie outside
// that rectangle are other windows, such as the one under a popup that the
// bus does not list. nullopt when the process is not on the bus or shows only
// its window there. Throws AccessibilityUnanswered.
std::optional<ScreenRect> ControlAtPoint(AccessibilityTree& tree, uint32_t processId, ScreenPoint point,
                                         const ScreenRect& window);

}  // namespace velmora
