/*
 * Helpers for tests that compare rectangles and pixels: one prints a rectangle as its two corners,
 * the other reads one pixel of an image as a plain colour number.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "platform/geometry.h"
#include "platform/screen_image.h"
#include "tests/support/test_display.h"

namespace velmora {

inline void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

// The pixel's colour as 0xRRGGBB, read through the image's masks.
inline uint32_t RgbAt(const ScreenImage& image, int32_t x, int32_t y)
{
    uint32_t word = 0;
    // The offset takes four bytes per pixel; copying the bytes avoids an unaligned read.
    std::memcpy(&word, image.pixels + static_cast<ptrdiff_t>(y) * image.bytesPerLine + x * 4, sizeof(word));
    // With mask 0x00FF00 the shift is 8, so word 0x123456 gives 0x34.
    const auto channel = [word](uint32_t mask) { return (word & mask) >> std::countr_zero(mask); };
    return channel(image.redMask) << 16 | channel(image.greenMask) << 8 | channel(image.blueMask);
}

}  // namespace velmora
