/*
 * Builds both colour tables at compile time and hands them out as spans over constants, so callers
 * share one copy and need no set-up call. The sixteen colours are unpacked from the system
 * palette's words. The halftone table begins with a copy of them, so a palette change reaches both
 * tables.
 */
#include "capture/colour_tables.h"

#include <cstdint>

#include "platform/system_palette.h"

namespace velmora {

namespace {

constexpr PaletteEntry Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    // The entry holds blue first; callers pass red first.
    return PaletteEntry{blue, green, red, 0};
}

constexpr std::array<PaletteEntry, 16> MakeSixteenColours()
{
    std::array<PaletteEntry, 16> table{};
    for (size_t entry = 0; entry < table.size(); ++entry) {
        const uint32_t rgb = kSystemPalette[entry];
        // Each cast keeps the low byte: 0x123456 gives red 0x12, green 0x34, blue 0x56.
        table[entry] = Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    }
    return table;
}

constexpr std::array<PaletteEntry, 16> kSixteenColours = MakeSixteenColours();

// Spread evenly over the gaps between the greys of the sixteen colours and the
// cube (00 33 66 80 99 C0 CC FF), none of them closer than 6 levels to those.
constexpr std::array<uint8_t, 24> kGreyRamp = {
    0x09, 0x11, 0x1A, 0x22, 0x2B,  // between 00 and 33
    0x3C, 0x44, 0x4D, 0x55, 0x5E,  // 33 .. 66
    0x6F, 0x77,                    // 66 .. 80
    0x88, 0x91,                    // 80 .. 99
    0xA1, 0xA9, 0xB0, 0xB8,        // 99 .. C0
    0xC6,                          // C0 .. CC
    0xD5, 0xDD, 0xE6, 0xEE, 0xF7,  // CC .. FF
};

// The parts fill the table exactly, 16 + 216 + 24 = 256. One colour more would index past the end
// and fail to compile; one fewer would leave a zeroed last entry.
constexpr std::array<PaletteEntry, 256> MakeHalftone()
{
    std::array<PaletteEntry, 256> table{};
    size_t next = 0;
    for (const PaletteEntry& entry : kSixteenColours) {
        table[next++] = entry;
    }
    constexpr std::array<uint8_t, 6> kCubeLevels = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (uint8_t red : kCubeLevels) {
        for (uint8_t green : kCubeLevels) {
            // Blue varies fastest: 33 66 FF, levels 1, 2 and 5, lands at 16 + 36 + 12 + 5 = 69.
            for (uint8_t blue : kCubeLevels) {
                table[next++] = Rgb(red, green, blue);
            }
        }
    }
    for (uint8_t grey : kGreyRamp) {
        table[next++] = Rgb(grey, grey, grey);
    }
    return table;
}

constexpr std::array<PaletteEntry, 256> kHalftone = MakeHalftone();

}  // namespace

std::span<const PaletteEntry, 16> SixteenColourTable()
{
    return kSixteenColours;
}

std::span<const PaletteEntry, 256> HalftoneTable()
{
    return kHalftone;
}

}  // namespace velmora
