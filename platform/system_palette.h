#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

// The sixteen colours of the system palette, by their entry in it.
enum class SystemColour : uint8_t {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Grey,
    Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White,
};

// As 0xRRGGBB, in entry order: the colour table of 4-bit captures, and the
// colours that the program's icon and glyphs are drawn in.
inline constexpr std::array<uint32_t, 16> kSystemPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr uint32_t RgbOf(SystemColour colour)
{
    return kSystemPalette[static_cast<size_t>(colour)];
}

}  // namespace velmora
