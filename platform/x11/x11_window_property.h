#pragma once

#include <optional>
#include <vector>

#include "platform/x11/x11_headers.h"

namespace velmora {

// The items of a window's format-32 property (CARDINAL, WINDOW, ATOM, ...), at
// most maxItems of them; nullopt when the window is gone, the property is not
// set, or it has another type or format than asked.
std::optional<std::vector<unsigned long>> ReadProperty32(Display* display, Window window, Atom property, Atom type,
                                                         long maxItems);

}  // namespace velmora
