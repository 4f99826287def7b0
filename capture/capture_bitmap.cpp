/*
 * Holds a capture as a bottom-up pixel store with rows padded to 4 bytes, the layout a BMP file
 * needs, at 24, 16, 8 or 4 bits per pixel. Every change of depth, width or height goes through
 * MakePixelStore, which replaces the content with white, so the format and size have to be set
 * before CopyFromScreen fills it. ReadRowRgb turns stored rows back into top-down RGB, and
 * SaveToFile writes the store unchanged behind its headers.
 */
#include "capture/capture_bitmap.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "capture/bmp_file.h"
#include "capture/colour_reduction.h"
#include "capture/colour_tables.h"
#include "platform/platform_error.h"

namespace velmora {

namespace {

const char kOutOfResources[] = "システム リソースが足りません";

// Far above any screen (16384 x 16384 at 24 bits takes 768 MiB), and refused
// before allocating: a store that cannot be had must give the message, not end
// the program.
constexpr int64_t kMaxPixelStoreBytes = int64_t{1} << 30;

int64_t StrideOf(int64_t width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, so 3 units
    // or 12 bytes. The 64-bit type keeps the product in range for any 32-bit width.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

uint8_t WhiteByte(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits8:
        return HalftoneLookup().Index(0xFF, 0xFF, 0xFF);
    case ColourDepth::Bits4:
        // Multiplying by 0x11 puts the index into both halves of the byte, one for each pixel: an
        // index of 5 would give 0x55.
        return static_cast<uint8_t>(SixteenColourLookup().Index(0xFF, 0xFF, 0xFF) * 0x11);
    case ColourDepth::Bits24:
    case ColourDepth::Bits16:
        break;
    }
    return 0xFF;
}

// Every pixel white, the padding 0.
std::vector<uint8_t> WhiteStore(ColourDepth depth, int32_t width, int32_t height, size_t stride)
{
    const size_t pixelBits = static_cast<size_t>(width) * static_cast<size_t>(BitsPerPixel(depth));
    const size_t pixelBytes = (pixelBits + 7) / 8;
    std::vector<uint8_t> store(stride * static_cast<size_t>(height), WhiteByte(depth));
    // Without padding the fill is already right, as at 1920 pixels and 24 bits, where both lengths
    // are 5760.
    if (pixelBytes == stride && pixelBits % 8 == 0) {
        return store;
    }
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        uint8_t* const start = store.data() + row * stride;
        // Five pixels at 4 bits are 20 bits: 3 bytes in a stride of 4. The third byte keeps its
        // high half, and the fourth becomes 0.
        if (pixelBits % 8 != 0) {
            start[pixelBytes - 1] &= 0xF0;  // a 4-bit row of odd width: the low half is padding
        }
        std::fill(start + pixelBytes, start + stride, uint8_t{0});
    }
    return store;
}

uint8_t Widen5(uint32_t value)
{
    // Repeating the top bits in the low ones spreads 0 to 31 over the full 0 to 255: 31 gives 248
    // + 7 = 255 and 16 gives 132. The value must fit in 5 bits.
    return static_cast<uint8_t>(value << 3 | value >> 2);
}

uint8_t Widen6(uint32_t value)
{
    // The same for 6 bits: 63 gives 252 + 3 = 255 and 32 gives 130.
    return static_cast<uint8_t>(value << 2 | value >> 4);
}

}  // namespace

int BitsPerPixel(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits16:
        return 16;
    case ColourDepth::Bits8:
        return 8;
    case ColourDepth::Bits4:
        return 4;
    case ColourDepth::Bits24:
        break;
    }
    return 24;
}

bool IsTrueColour(ColourDepth depth)
{
    return depth == ColourDepth::Bits24 || depth == ColourDepth::Bits16;
}

size_t StoreStride(ColourDepth depth, int32_t width)
{
    return static_cast<size_t>(StrideOf(std::max(width, 0), BitsPerPixel(depth)));
}

void CaptureBitmap::SetPixelFormat(ColourDepth depth)
{
    // Even setting the current depth again makes a new white store and drops the picture.
    MakePixelStore(depth, width_, height_);
}

void CaptureBitmap::SetWidth(int32_t width)
{
    MakePixelStore(depth_, std::max(width, 0), height_);
}

void CaptureBitmap::SetHeight(int32_t height)
{
    MakePixelStore(depth_, width_, std::max(height, 0));
}

int32_t CaptureBitmap::Stride() const
{
    // The cast cannot overflow, as MakePixelStore refuses strides above 1 GiB.
    return static_cast<int32_t>(StrideOf(width_, BitsPerPixel(depth_)));
}

void CaptureBitmap::MakePixelStore(ColourDepth depth, int32_t width, int32_t height)
{
    // The row is checked before the product, so that the multiplication sees a stride of at most
    // 2^30 and stays within 64 bits. Counting a height of 0 as 1 keeps the check in force while
    // only the width is set.
    const int64_t stride = StrideOf(width, BitsPerPixel(depth));
    // A row alone too long for any store is refused too, so that Stride() stays in range.
    if (stride > kMaxPixelStoreBytes || stride * std::max(height, 1) > kMaxPixelStoreBytes) {
        throw PlatformError(kOutOfResources);
    }
    // The new store is built aside and swapped in last, so a refusal or failed allocation leaves
    // the bitmap as it was. Until the function returns, the old and new stores both take memory.
    std::vector<uint8_t> store;
    if (width > 0 && height > 0) {
        try {
            store = WhiteStore(depth, width, height, static_cast<size_t>(stride));
        } catch (const std::bad_alloc&) {
            // Running out of memory reaches the caller as the same error as a size over the limit.
            throw PlatformError(kOutOfResources);
        }
    }
    pixels_.swap(store);
    depth_ = depth;
    width_ = width;
    height_ = height;
}

std::span<const PaletteEntry> ColourTableOf(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits8:
        return HalftoneTable();
    case ColourDepth::Bits4:
        return SixteenColourTable();
    case ColourDepth::Bits24:
    case ColourDepth::Bits16:
        break;
    }
    // An empty table tells callers that the pixels hold colours rather than indexes.
    return {};
}

std::span<const PaletteEntry> CaptureBitmap::ColourTable() const
{
    return ColourTableOf(depth_);
}

void CaptureBitmap::CopyFromScreen(const ScreenImage& source)
{
    // Only the top left part common to both is copied. Where the bitmap is larger, its remaining
    // pixels keep what they had.
    const int32_t rows = std::min(height_, source.height);
    const int32_t columns = std::min(width_, source.width);
    if (pixels_.empty() || source.pixels == nullptr || rows <= 0 || columns <= 0) {
        return;
    }
    const RowReducer reducer(depth_, source);
    const ptrdiff_t stride = Stride();
    for (int32_t y = 0; y < rows; ++y) {
        // Screen row 0 goes to the last row of the store: at a height of 1080, that is row 1079.
        reducer.Reduce(source.pixels + static_cast<ptrdiff_t>(y) * source.bytesPerLine,
            pixels_.data() + (height_ - 1 - y) * stride, columns);
    }
}

void TrueColourRowRgb(ColourDepth depth, const uint8_t* row, int32_t width, uint8_t* out)
{
    if (depth == ColourDepth::Bits16) {
        for (int32_t x = 0; x < width; ++x, out += 3) {
            // The low byte comes first, with red in the top 5 bits, green in the middle 6 and blue
            // in the low 5. The word 0xF800 thus gives 255, 0, 0.
            const uint32_t word = row[2 * x] | uint32_t{row[2 * x + 1]} << 8;
            out[0] = Widen5(word >> 11);
            out[1] = Widen6((word >> 5) & 0x3F);
            out[2] = Widen5(word & 0x1F);
        }
        return;
    }
    for (int32_t x = 0; x < width; ++x, out += 3) {
        // Stored as blue, green, red, so the ends are exchanged for RGB.
        out[0] = row[3 * x + 2];
        out[1] = row[3 * x + 1];
        out[2] = row[3 * x];
    }
}

void CaptureBitmap::ReadRowRgb(int32_t topDownRow, std::span<uint8_t> rgb) const
{
    // Also refuses every row of a bitmap with height 0. A buffer longer than the row is accepted,
    // and its tail is left untouched.
    if (topDownRow < 0 || topDownRow >= height_ || rgb.size() < static_cast<size_t>(width_) * 3) {
        throw std::out_of_range("CaptureBitmap::ReadRowRgb: no such row or a buffer too short");
    }
    const uint8_t* const row = pixels_.data() + static_cast<ptrdiff_t>(height_ - 1 - topDownRow) * Stride();
    if (IsTrueColour(depth_)) {
        TrueColourRowRgb(depth_, row, width_, rgb.data());
        return;
    }
    uint8_t* out = rgb.data();
    const std::span<const PaletteEntry> table = ColourTable();
    const bool fourBits = depth_ == ColourDepth::Bits4;
    for (int32_t x = 0; x < width_; ++x, out += 3) {
        // The left pixel of a pair sits in the high half: the byte 0x3A gives index 3 for x = 0
        // and index 10 for x = 1.
        const uint32_t index = fourBits ? (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu : row[x];
        out[0] = table[index].red;
        out[1] = table[index].green;
        out[2] = table[index].blue;
    }
}

void CaptureBitmap::SaveToFile(const std::string& path) const
{
    FileStream file(path);
    // The path that WriteBmpFile returns is dropped here; a caller that needs it has to call that
    // function directly.
    WriteBmpFile(file, *this);
}

}  // namespace velmora
