#pragma once

#include <array>
#include <span>

#include "capture/capture_bitmap.h"

namespace velmora {

// The colour table of 4-bit captures: the system palette's sixteen colours,
// in its order (platform/system_palette.h).
std::span<const PaletteEntry, 16> SixteenColourTable();

// The colour table of 8-bit captures ("halftone"), fixed and the same for every
// capture:
//   0..15    the sixteen-colour table, in its order;
//   16..231  a 6 x 6 x 6 cube with the levels 00 33 66 99 CC FF on each
//            channel: entry 16 + 36 * r + 6 * g + b for the level numbers r, g, b;
//   232..255 a grey ramp of 24 greys between those that the entries above
//            hold: 09 11 1A 22 2B 3C 44 4D 55 5E 6F 77 88 91 A1 A9 B0 B8 C6
//            D5 DD E6 EE F7.
// Eight cube colours repeat a sixteen-colour entry (black, white and the six
// full-intensity ones); a colour that stands in the table twice maps to its
// first entry.
std::span<const PaletteEntry, 256> HalftoneTable();

}  // namespace velmora
