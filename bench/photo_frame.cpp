/*
 * Makes a repeatable test picture from sine waves plus pseudo-random grain, computed on first use
 * and kept for the rest of the program, and wraps it as a screen image that points into that
 * store.
 */
#include "bench/photo_frame.h"

#include <algorithm>
#include <cmath>

namespace velmora::bench {

const std::vector<uint32_t>& PhotoLikeFrame()
{
    static const std::vector<uint32_t> frame = [] {
        std::vector<uint32_t> words(static_cast<size_t>(kFrameWidth) * kFrameHeight);
        uint32_t grain = 12345;
        for (int32_t y = 0; y < kFrameHeight; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes each run produce
                // the same grain.
                grain = grain * 1664525u + 1013904223u;
                const auto channel = [&](double wave, int shift) {
                    // Five bits give noise from -16 to 15, taken from separate bits for each
                    // channel. The sum thus runs from 128 - 110 - 16 = 2 to 128 + 110 + 15 = 253,
                    // within the clamp.
                    const double noise = static_cast<double>((grain >> shift) & 0x1F) - 16.0;
                    return static_cast<uint32_t>(std::clamp(128.0 + 110.0 * wave + noise, 0.0, 255.0));
                };
                const uint32_t red = channel(std::sin(x / 151.0 + y / 97.0), 8);
                const uint32_t green = channel(std::sin(x / 83.0 - y / 211.0 + 1.0), 16);
                const uint32_t blue = channel(std::cos((x + y) / 127.0), 24);
                words[static_cast<size_t>(y) * kFrameWidth + static_cast<size_t>(x)] = red << 16 | green << 8 | blue;
            }
        }
        return words;
    }();
    return frame;
}

ScreenImage PhotoLikeImage()
{
    return ScreenImage{reinterpret_cast<const uint8_t*>(PhotoLikeFrame().data()), kFrameWidth, kFrameHeight,
                       kFrameWidth * 4};
}

ColourDepth DepthOf(int64_t bits)
{
    // Any number other than 16, 8 or 4 means 24 bits.
    switch (bits) {
    case 16:
        return ColourDepth::Bits16;
    case 8:
        return ColourDepth::Bits8;
    case 4:
        return ColourDepth::Bits4;
    default:
        return ColourDepth::Bits24;
    }
}

}  // namespace velmora::bench
