#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/screen_capture.h"

namespace velmora {

// The user's choice of a rectangle on the frozen whole screen.
class RegionSelection {
public:
    virtual ~RegionSelection() = default;

    // Shows the shot over every screen and lets the user drag a rectangle on
    // it; returns once its windows are gone, with the rectangle in the
    // picture's pixels (its top left at 0, 0), or none when the user cancelled.
    virtual std::optional<ScreenRect> Select(const Screenshot& whole) = 0;
};

}  // namespace velmora
