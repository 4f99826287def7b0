#pragma once

#include <cstdint>

namespace velmora {

// Pixels read from the screen: 32 bits per pixel, top row first, each pixel a
// native-endian 32-bit word whose colour channels sit under the given masks
// (blue, green, red, unused in memory order on the usual TrueColor visuals).
// The view does not own its pixels: it stays valid until the grabber's next grab.
struct ScreenImage {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
};

}  // namespace velmora
