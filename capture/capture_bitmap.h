#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/screen_image.h"

namespace velmora {

// The shared colour depth index: the position of the checked capture-resolution
// menu item and the stored PixelFormat.
enum class ColourDepth : int32_t { Bits24 = 0, Bits16 = 1, Bits8 = 2, Bits4 = 3 };

int BitsPerPixel(ColourDepth depth);

// 24 or 16 bits: colours in the pixels themselves, no colour table.
bool IsTrueColour(ColourDepth depth);

// The bytes of a bitmap row of the width at the depth, padded to 4 bytes.
size_t StoreStride(ColourDepth depth, int32_t width);

// One colour-table entry in BMP order.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

// The colour table of a depth: 256 entries at 8 bits, 16 at 4 bits, none otherwise.
std::span<const PaletteEntry> ColourTableOf(ColourDepth depth);

// A 24- or 16-bit store row (blue, green, red bytes, or 5-6-5 words) as red,
// green, blue bytes, width x 3 of them; 5- and 6-bit channels widened by
// repeating their top bits.
void TrueColourRowRgb(ColourDepth depth, const uint8_t* storeRow, int32_t width, uint8_t* rgb);

// A device-independent bitmap in memory: rows bottom-up, each padded to 4 bytes.
// Set the depth first, then the width, then the height; the pixel store is made
// (white) as soon as both sizes are above 0.
class CaptureBitmap {
public:
    // A store already made is made anew at the new depth, white.
    void SetPixelFormat(ColourDepth depth);
    // Throw PlatformError with the out-of-resources text when the store cannot be made.
    // A negative size counts as 0.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);

    ColourDepth PixelFormat() const { return depth_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Stride() const;
    bool Empty() const { return pixels_.empty(); }

    // The pixel store, bottom row first; empty while width or height is 0.
    std::span<const uint8_t> Pixels() const { return pixels_; }
    std::span<uint8_t> Pixels() { return pixels_; }
    // The colour table: 256 entries at 8 bits, 16 at 4 bits, none otherwise.
    std::span<const PaletteEntry> ColourTable() const;

    // The copy into the drawing surface: the screen's pixels, reduced to the
    // bitmap's depth, into the top-left corner of the store.
    void CopyFromScreen(const ScreenImage& source);

    // One row of the image, counted from the top, as red, green, blue bytes
    // (width x 3 of them); 5- and 6-bit channels widened by repeating their top bits.
    void ReadRowRgb(int32_t topDownRow, std::span<uint8_t> rgb) const;

    // Writes the BMP file at the path, which nothing may hold yet; throws PlatformError.
    void SaveToFile(const std::string& path) const;

private:
    // Makes the store for the new depth and size first, then takes them all:
    // on failure the bitmap stays as it was.
    void MakePixelStore(ColourDepth depth, int32_t width, int32_t height);

    ColourDepth depth_ = ColourDepth::Bits24;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace velmora
