#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_bitmap.h"
#include "capture/file_stream.h"
#include "platform/screen_image.h"

namespace velmora {

// The file header, the info header and the masks (16 bits) or the colour table
// (8 and 4 bits) of the bitmap's BMP file: everything before the pixel rows.
std::vector<uint8_t> BmpHeaders(const CaptureBitmap& bitmap);
std::vector<uint8_t> BmpHeaders(ColourDepth depth, int32_t width, int32_t height);

// Writes the bitmap as a BMP file in two writes, the headers and the pixel
// store as it is (bottom row first), and commits it; returns the path it
// took. An empty bitmap gives a file of 0 bytes. Throws PlatformError when
// the file cannot be written or named.
std::string WriteBmpFile(FileStream& file, const CaptureBitmap& bitmap);

// Writes BMP files straight from the screen. Its buffer is kept from one
// capture to the next, so that no capture pays for fresh pages and the heap does
// not move around a block freed after each.
class BmpWriter {
public:
    // Writes the same file as a bitmap of the screen's size at that depth copied
    // from the screen, without making that bitmap: rows are reduced a few at a
    // time into the buffer and written from there. Returns and throws as
    // WriteBmpFile.
    std::string Write(FileStream& file, const ScreenImage& screen, ColourDepth depth);

private:
    std::vector<uint8_t> chunk_;
};

}  // namespace velmora
