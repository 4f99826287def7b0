#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace velmora {

// Whether the screen's pixel values index a colormap (PseudoColor,
// StaticColor, GrayScale, StaticGray) rather than hold channels under masks.
bool HasIndexedColours(const X11Connection& connection);

// The colour of every pixel value of an indexed screen, 0x00RRGGBB, from the
// colormap the screen shows now; empty for a screen with channel masks.
// nullopt when the server refuses the colormap.
std::optional<std::vector<uint32_t>> ReadScreenColours(X11Connection& connection);

}  // namespace velmora
