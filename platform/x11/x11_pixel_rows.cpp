/*
 * Unpacks rows of an XImage into one 32-bit word per pixel, whatever the image's depth and byte
 * order. CopyRowAsWords picks a reader for the pixel size and hands it to CopyValues, which runs
 * it over the columns and, for indexed visuals, looks each value up in the colours. Rows that are
 * native words already and need no lookup are copied in one block.
 */
#include "platform/x11/x11_pixel_rows.h"

#include <bit>
#include <cstring>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// Writes the words for the values valueAt(x) gives for the columns x.
template <typename ValueAt>
void CopyValues(int32_t first, int32_t count, std::span<const uint32_t> colours, uint32_t* destination,
                ValueAt valueAt)
{
    // Without a colour table the values go out unchanged; the test is made once for the row, not
    // for each pixel.
    if (colours.empty()) {
        for (int32_t column = 0; column < count; ++column) {
            destination[column] = valueAt(first + column);
        }
        return;
    }
    for (int32_t column = 0; column < count; ++column) {
        const uint32_t value = valueAt(first + column);
        // The check keeps a value such as 300 from reading past a table of 256 colours.
        destination[column] = value < colours.size() ? colours[value] : 0;
    }
}

}  // namespace

bool HasNativeWords(const XImage& image)
{
    return image.bits_per_pixel == 32 && image.byte_order == kNativeByteOrder;
}

void CopyRowAsWords(const XImage& image, int32_t row, int32_t first, int32_t count,
                    std::span<const uint32_t> colours, uint32_t* destination)
{
    const auto* line = reinterpret_cast<const uint8_t*>(image.data) + static_cast<ptrdiff_t>(row) * image.bytes_per_line;
    const bool mostSignificantFirst = image.byte_order == MSBFirst;
    switch (image.bits_per_pixel) {
    case 1: {
        const bool leftBitHigh = image.bitmap_bit_order == MSBFirst;
        CopyValues(first, count, colours, destination, [&](int32_t x) {
            // Column 10 is in byte 1: bit 5 when the leftmost pixel is the high bit, else bit 2.
            const int bit = leftBitHigh ? 7 - x % 8 : x % 8;
            return static_cast<uint32_t>(line[x / 8] >> bit & 1);
        });
        return;
    }
    case 4:
        // Of two pixels in a byte, the left one is in the half the byte order puts first.
        CopyValues(first, count, colours, destination, [&](int32_t x) {
            const uint8_t pair = line[x / 2];
            // For the byte 0xA5, most significant first gives 0xA and then 0x5; the other order
            // gives 0x5 and then 0xA.
            return static_cast<uint32_t>((x % 2 == 0) == mostSignificantFirst ? pair >> 4 : pair & 0x0F);
        });
        return;
    case 8:
        CopyValues(first, count, colours, destination, [&](int32_t x) { return uint32_t{line[x]}; });
        return;
    case 16:
    case 24:
    case 32:
        break;
    default:
        // Thrown before anything has been written to the destination.
        throw PlatformError("この画面のピクセル形式には対応していません");
    }
    const int bytesPerPixel = image.bits_per_pixel / 8;
    // The block copy would skip the colour lookup, so it is only for images without a table.
    if (HasNativeWords(image) && colours.empty()) {
        std::memcpy(destination, line + static_cast<ptrdiff_t>(first) * bytesPerPixel,
                    static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    CopyValues(first, count, colours, destination, [&](int32_t x) {
        const uint8_t* pixel = line + static_cast<ptrdiff_t>(x) * bytesPerPixel;
        uint32_t value = 0;
        for (int byte = 0; byte < bytesPerPixel; ++byte) {
            // The bytes 12 34 56 (hex) become 0x123456 when the most significant comes first, else
            // 0x563412. The word is built by shifts, so the machine's own byte order plays no
            // part.
            const int shift = mostSignificantFirst ? 8 * (bytesPerPixel - 1 - byte) : 8 * byte;
            value |= static_cast<uint32_t>(pixel[byte]) << shift;
        }
        return value;
    });
}

}  // namespace velmora
