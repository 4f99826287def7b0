/*
 * Converts a capture's bottom-up pixel store to a top-down QImage for the clipboard.
 * ClipboardImage chooses the image format by depth, gives indexed images their colour table and
 * then has CopyRow convert the rows one by one, because the two sides differ in row order and may
 * differ in padding.
 */
#include "capture/clipboard_image.h"

#include <cstring>

#include <QList>

#include "platform/platform_error.h"

namespace velmora {

namespace {

// Format_BGR888 has the store's own byte order, so 24-bit rows are copied as they are. QImage has
// no 4-bit format, so 4-bit pixels become one index per byte.
QImage::Format ImageFormat(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits24:
        return QImage::Format_BGR888;
    case ColourDepth::Bits16:
        return QImage::Format_RGB16;
    case ColourDepth::Bits8:
    case ColourDepth::Bits4:
        break;
    }
    return QImage::Format_Indexed8;
}

// Entries keep their positions, since the pixels' indices are carried over unchanged.
QList<QRgb> ColourTableOf(const CaptureBitmap& bitmap)
{
    QList<QRgb> colours;
    for (const PaletteEntry& entry : bitmap.ColourTable()) {
        colours.append(qRgb(entry.red, entry.green, entry.blue));
    }
    return colours;
}

void CopyRow(ColourDepth depth, const uint8_t* storeRow, uint8_t* imageRow, int32_t width)
{
    switch (depth) {
    case ColourDepth::Bits24:
        std::memcpy(imageRow, storeRow, static_cast<size_t>(width) * 3);
        return;
    case ColourDepth::Bits16:
        // The store holds little-endian words, the image native ones.
        for (int32_t x = 0; x < width; ++x) {
            // The bytes 0x00 and 0xF8 make the word 0xF800, pure red in 5-6-5.
            const auto word = static_cast<uint16_t>(storeRow[2 * x] | storeRow[2 * x + 1] << 8);
            std::memcpy(imageRow + 2 * x, &word, sizeof word);
        }
        return;
    case ColourDepth::Bits8:
        std::memcpy(imageRow, storeRow, static_cast<size_t>(width));
        return;
    case ColourDepth::Bits4:
        for (int32_t x = 0; x < width; ++x) {
            // The left pixel of a pair is in the high half: 0xA3 gives 10, then 3.
            imageRow[x] = static_cast<uint8_t>((storeRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
        }
        return;
    }
}

}  // namespace

QImage ClipboardImage(const CaptureBitmap& bitmap)
{
    if (bitmap.Empty()) {
        return {};
    }
    const ColourDepth depth = bitmap.PixelFormat();
    QImage image(bitmap.Width(), bitmap.Height(), ImageFormat(depth));
    // The bitmap is not empty here, so a null image means that its memory could not be had.
    if (image.isNull()) {
        throw PlatformError("システム リソースが足りません");
    }
    if (image.format() == QImage::Format_Indexed8) {
        image.setColorTable(ColourTableOf(bitmap));
    }
    const std::span<const uint8_t> store = bitmap.Pixels();
    const int32_t stride = bitmap.Stride();
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        // With a height of 3, image row 0 comes from store row 2. The cast makes the offset a
        // ptrdiff_t product, which a large bitmap may need.
        const uint8_t* storeRow = store.data() + static_cast<ptrdiff_t>(bitmap.Height() - 1 - y) * stride;
        CopyRow(depth, storeRow, image.scanLine(y), bitmap.Width());
    }
    return image;
}

void CopyToClipboard(const CaptureBitmap& bitmap, Clipboard& clipboard)
{
    clipboard.SetImage(ClipboardImage(bitmap));
}

}  // namespace velmora
