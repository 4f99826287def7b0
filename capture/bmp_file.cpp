/*
 * Builds BMP headers and writes whole files in two ways: from a finished bitmap, whose store
 * already has the file's row layout, or straight from screen memory through a reused chunk of
 * reduced rows. Both take their headers from the same function and end in Commit, which also
 * happens when there is nothing to write. The stride used for the header's sizes must be the one
 * the rows are written with, so both come from StoreStride.
 */
#include "capture/bmp_file.h"

#include <algorithm>

#include "capture/colour_reduction.h"

namespace velmora {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kRedMask16 = 0xF800;
constexpr uint32_t kGreenMask16 = 0x07E0;
constexpr uint32_t kBlueMask16 = 0x001F;
// Small enough to stay in the cache between the reduction and the write, large
// enough that the calls cost nothing next to the copy.
constexpr size_t kRowChunkBytes = size_t{256} << 10;

// Puts the lowest byte first whatever the machine's own order: U16(0x1234) appends 34, then 12.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U16(uint32_t value)
    {
        out_.push_back(static_cast<uint8_t>(value));
        out_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace

std::vector<uint8_t> BmpHeaders(const CaptureBitmap& bitmap)
{
    return BmpHeaders(bitmap.PixelFormat(), bitmap.Width(), bitmap.Height());
}

std::vector<uint8_t> BmpHeaders(ColourDepth depth, int32_t width, int32_t height)
{
    const bool bitFields = depth == ColourDepth::Bits16;
    const auto table = ColourTableOf(depth);
    // Three masks take 12 bytes, so 16-bit pixels start at 14 + 40 + 12 = 66. At 24 bits the table
    // is empty and they start at 54; otherwise each colour adds 4 bytes.
    const auto extra = static_cast<uint32_t>(bitFields ? 3 * 4 : table.size() * 4);
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + extra;
    // Includes the row padding. 1920 x 1080 at 24 bits gives 5760 * 1080 = 6220800; a size of zero
    // or less in either direction gives 0.
    const auto imageSize =
        width > 0 && height > 0 ? static_cast<uint32_t>(StoreStride(depth, width) * static_cast<size_t>(height)) : 0u;

    std::vector<uint8_t> headers;
    headers.reserve(pixelOffset);
    LittleEndianWriter out(headers);
    headers.push_back('B');
    headers.push_back('M');
    out.U32(pixelOffset + imageSize);
    out.U16(0);
    out.U16(0);
    out.U32(pixelOffset);

    out.U32(kInfoHeaderSize);
    out.U32(static_cast<uint32_t>(width));
    out.U32(static_cast<uint32_t>(height));  // positive: rows bottom-up
    out.U16(1);
    out.U16(static_cast<uint32_t>(BitsPerPixel(depth)));
    out.U32(bitFields ? kBitFields : 0);
    out.U32(imageSize);
    out.U32(0);
    out.U32(0);
    out.U32(static_cast<uint32_t>(table.size()));
    out.U32(0);

    if (bitFields) {
        out.U32(kRedMask16);
        out.U32(kGreenMask16);
        out.U32(kBlueMask16);
    }
    for (const PaletteEntry& entry : table) {
        // The format stores a colour as blue, green, red and a reserved zero.
        headers.insert(headers.end(), {entry.blue, entry.green, entry.red, 0});
    }
    return headers;
}

std::string WriteBmpFile(FileStream& file, const CaptureBitmap& bitmap)
{
    if (!bitmap.Empty()) {
        file.Write(BmpHeaders(bitmap));
        file.Write(bitmap.Pixels());
    }
    return file.Commit();
}

std::string BmpWriter::Write(FileStream& file, const ScreenImage& screen, ColourDepth depth)
{
    if (screen.pixels != nullptr && screen.width > 0 && screen.height > 0) {
        file.Write(BmpHeaders(depth, screen.width, screen.height));
        const RowReducer reducer(depth, screen);
        const size_t stride = StoreStride(depth, screen.width);
        // At 1920 pixels and 24 bits, 262144 / 5760 gives 45 rows, so 1080 rows take 24 writes.
        // The lower limit of 1 serves rows longer than a chunk; the upper one keeps a small screen
        // from using a full-size buffer.
        const size_t chunkRows = std::clamp<size_t>(kRowChunkBytes / stride, 1, static_cast<size_t>(screen.height));
        // Zeroed once a capture: the reduction leaves the padding (and at 4 bits
        // the low half of an odd row's last byte) as it finds it.
        chunk_.assign(chunkRows * stride, 0);
        int32_t nextRow = screen.height - 1;  // the file starts with the bottom row
        while (nextRow >= 0) {
            // nextRow + 1 rows are still to come, so the last chunk may be shorter than the
            // others.
            const auto rows = static_cast<int32_t>(std::min(chunkRows, static_cast<size_t>(nextRow) + 1));
            // The chunk fills downwards while the screen is read upwards, which turns the rows
            // into the file's bottom-up order.
            for (int32_t i = 0; i < rows; ++i, --nextRow) {
                reducer.Reduce(screen.pixels + static_cast<ptrdiff_t>(nextRow) * screen.bytesPerLine,
                    chunk_.data() + static_cast<size_t>(i) * stride, screen.width);
            }
            // Only the rows filled this time are written; after a short last chunk the buffer
            // still holds older rows behind them.
            file.Write({chunk_.data(), static_cast<size_t>(rows) * stride});
        }
    }
    return file.Commit();
}

}  // namespace velmora
