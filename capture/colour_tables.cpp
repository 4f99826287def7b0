#include "capture/colour_tables.h"

#include <cstdint>

namespace velmora {

namespace {

constexpr PaletteEntry Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return PaletteEntry{blue, green, red, 0};
}

constexpr std::array<PaletteEntry, 16> kSixteenColours = {
    Rgb(0x00, 0x00, 0x00), Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x80, 0x80, 0x00),
    Rgb(0x00, 0x00, 0x80), Rgb(0x80, 0x00, 0x80), Rgb(0x00, 0x80, 0x80), Rgb(0x80, 0x80, 0x80),
    Rgb(0xC0, 0xC0, 0xC0), Rgb(0xFF, 0x00, 0x00), Rgb(0x00, 0xFF, 0x00), Rgb(0xFF, 0xFF, 0x00),
    Rgb(0x00, 0x00, 0xFF), Rgb(0xFF, 0x00, 0xFF), Rgb(0x00, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF),
};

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
            for (uint8_t blue : kCubeLevels) {
                table[next++] = Rgb(red, green, blue);
            }
        }
    }
    for (int step = 0; step < 24; ++step) {
        const auto grey = static_cast<uint8_t>(0x08 + 0x0A * step);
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
