#pragma once

#include <cstdint>
#include <vector>

#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora::test_frames {

struct Colour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Colour&) const = default;
};

// A screen image owning its pixels: 0x00RRGGBB words, top row first.
struct ScreenFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> words;

    ScreenFrame(int32_t frameWidth, int32_t frameHeight, const std::vector<Colour>& topDownPixels)
        : width(frameWidth), height(frameHeight)
    {
        for (const Colour& colour : topDownPixels) {
            words.push_back(uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue);
        }
    }

    ScreenImage Image() const
    {
        return ScreenImage{reinterpret_cast<const uint8_t*>(words.data()), width, height, width * 4};
    }
};

constexpr ColourDepth kDepths[] = {ColourDepth::Bits24, ColourDepth::Bits16, ColourDepth::Bits8, ColourDepth::Bits4};

// A bitmap made as a capture makes it: depth, then width, then height.
inline CaptureBitmap MakeBitmap(ColourDepth depth, int32_t width, int32_t height)
{
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(depth);
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    return bitmap;
}

}  // namespace velmora::test_frames
