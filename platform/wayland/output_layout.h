#pragma once

#include <vector>

#include "platform/geometry.h"

namespace velmora {

// The rectangle that holds every output's place in the compositor's layout.
// A place without area (an output not yet told its size) counts for nothing;
// no place at all gives an empty rectangle at the origin.
ScreenRect LayoutOf(const std::vector<ScreenRect>& places);

}  // namespace velmora
