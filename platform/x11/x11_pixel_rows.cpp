#include "platform/x11/x11_pixel_rows.h"

#include <bit>
#include <cstring>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

bool HasNativeWords(const XImage& image)
{
    return image.bits_per_pixel == 32 && image.byte_order == kNativeByteOrder;
}

void CopyRowAsWords(const XImage& image, int32_t row, int32_t first, int32_t count, uint32_t* destination)
{
    const int bytesPerPixel = image.bits_per_pixel / 8;
    if (image.bits_per_pixel % 8 != 0 || bytesPerPixel < 2 || bytesPerPixel > 4) {
        throw PlatformError("この画面のピクセル形式には対応していません");
    }
    const auto* source = reinterpret_cast<const uint8_t*>(image.data) +
                         static_cast<ptrdiff_t>(row) * image.bytes_per_line +
                         static_cast<ptrdiff_t>(first) * bytesPerPixel;
    if (HasNativeWords(image)) {
        std::memcpy(destination, source, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    for (int32_t column = 0; column < count; ++column, source += bytesPerPixel) {
        uint32_t value = 0;
        for (int byte = 0; byte < bytesPerPixel; ++byte) {
            const int shift = image.byte_order == LSBFirst ? 8 * byte : 8 * (bytesPerPixel - 1 - byte);
            value |= static_cast<uint32_t>(source[byte]) << shift;
        }
        destination[column] = value;
    }
}

}  // namespace velmora
