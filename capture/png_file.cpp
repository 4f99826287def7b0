/*
 * Turns a capture, from screen pixels or a bitmap, into a complete PNG file and commits it. Both
 * Write overloads meet in WriteRows and differ only in the callback that supplies store rows from
 * the top down. WriteRows filters the rows into one buffer for the strip compressor, and nothing
 * reaches the file until the compression is done. Then the headers, a single IDAT chunk and IEND
 * follow in that order, with Commit last, so an exception on the way leaves the file uncommitted.
 */
#include "capture/png_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

#include <libdeflate.h>

#include "capture/colour_reduction.h"

namespace velmora {

namespace {

constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypePalette = 3;
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's data may be up to 2^31 - 1 bytes long: far more than the stream
// of the largest bitmap there can be (see CaptureBitmap).
constexpr size_t kMaxChunkData = 0x7FFFFFFF;

// Counts a row's pixel bytes without its filter byte. 16-bit captures are widened to three bytes a
// pixel; two 4-bit pixels share a byte, rounded up: width 5 gives (5 + 1) / 2 = 3.
size_t PngRowBytes(ColourDepth depth, int32_t width)
{
    const auto pixels = static_cast<size_t>(width);
    switch (depth) {
    case ColourDepth::Bits24:
    case ColourDepth::Bits16:
        return pixels * 3;
    case ColourDepth::Bits8:
        return pixels;
    case ColourDepth::Bits4:
        break;
    }
    return (pixels + 1) / 2;
}

// PNG stores integers with the most significant byte first, whatever the machine's own order: 258
// becomes 0, 0, 1, 2.
std::array<uint8_t, 4> BigEndian(uint32_t value)
{
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value)};
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    const std::array<uint8_t, 4> bytes = BigEndian(value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Appends a whole chunk: length, type, data and CRC.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data)
{
    PutU32(out, static_cast<uint32_t>(data.size()));
    // An offset and not a pointer, since the inserts below may move the vector's storage.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, but not the length in front of them.
    PutU32(out, libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt));
}

// The signature, IHDR and, for a palette image, PLTE: everything before the
// image data.
std::vector<uint8_t> PngHeaders(ColourDepth depth, int32_t width, int32_t height)
{
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.push_back(depth == ColourDepth::Bits4 ? 4 : 8);
    header.push_back(IsTrueColour(depth) ? kColourTypeRgb : kColourTypePalette);
    header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    PutChunk(out, "IHDR", header);
    if (!IsTrueColour(depth)) {
        std::vector<uint8_t> palette;
        for (const PaletteEntry& entry : ColourTableOf(depth)) {
            palette.insert(palette.end(), {entry.red, entry.green, entry.blue});
        }
        PutChunk(out, "PLTE", palette);
    }
    return out;
}

// The image data as one IDAT chunk: its header, the stream's pieces, its CRC.
void WriteImageData(FileStream& file, const std::vector<std::span<const uint8_t>>& stream)
{
    static constexpr char kType[] = "IDAT";
    size_t length = 0;
    // Starting with the type and carried from piece to piece, the CRC comes out as for the joined
    // data, without a copy that joins it.
    uint32_t crc = libdeflate_crc32(0, kType, 4);
    for (const std::span<const uint8_t> piece : stream) {
        length += piece.size();
        crc = libdeflate_crc32(crc, piece.data(), piece.size());
    }
    if (length > kMaxChunkData) {
        throw std::logic_error("PNG image data longer than a chunk takes");
    }
    const std::array<uint8_t, 4> size = BigEndian(static_cast<uint32_t>(length));
    const std::array<uint8_t, 8> head{size[0], size[1], size[2], size[3], 'I', 'D', 'A', 'T'};
    file.Write(head);
    for (const std::span<const uint8_t> piece : stream) {
        file.Write(piece);
    }
    file.Write(BigEndian(crc));
}

void WriteEnd(FileStream& file)
{
    std::vector<uint8_t> end;
    PutChunk(end, "IEND", {});
    file.Write(end);
}

// A bitmap store row as a PNG row of the depth: true colour as red, green,
// blue; indices as they are, an odd 4-bit row's padding half cleared.
void PngRowFromStore(ColourDepth depth, const uint8_t* storeRow, int32_t width, uint8_t* pngRow)
{
    if (IsTrueColour(depth)) {
        TrueColourRowRgb(depth, storeRow, width, pngRow);
        return;
    }
    const size_t bytes = PngRowBytes(depth, width);
    std::memcpy(pngRow, storeRow, bytes);
    // The last pixel of an odd row sits in the high half of its byte. The low half belongs to no
    // pixel and must not carry stray bits into the file.
    if (depth == ColourDepth::Bits4 && width % 2 != 0) {
        pngRow[bytes - 1] &= 0xF0;
    }
}

}  // namespace

template <class StoreRow>
std::string PngWriter::WriteRows(FileStream& file, ColourDepth depth, int32_t width, int32_t height,
                                 StoreRow&& storeRow)
{
    const size_t rowBytes = PngRowBytes(depth, width);
    const size_t lineBytes = rowBytes + 1;
    // Sized before the compressor runs the filter: each line has its fixed place at y * lineBytes,
    // so strips fill theirs without a lock, and the buffer must not move meanwhile.
    filtered_.resize(lineBytes * static_cast<size_t>(height));
    // Screen pictures repeat most from one row to the next; a palette image's
    // indices have no order to filter on.
    const bool up = IsTrueColour(depth);
    // Filters the rows from first up to, but not including, end. The work rows are local because
    // strips may be filtered at the same time.
    const auto filterRows = [&](size_t first, size_t end) {
        std::vector<uint8_t> scratch(StoreStride(depth, width));
        std::vector<uint8_t> row(rowBytes);
        std::vector<uint8_t> above(rowBytes);
        // A strip starting below row 0 makes the row above anew from the source: filtered_ holds
        // only differences there, which another thread may still be writing.
        if (up && first > 0) {
            PngRowFromStore(depth, storeRow(first - 1, scratch.data()), width, above.data());
        }
        for (size_t y = first; y < end; ++y) {
            uint8_t* const line = filtered_.data() + y * lineBytes;
            PngRowFromStore(depth, storeRow(y, scratch.data()), width, row.data());
            if (!up || y == 0) {
                line[0] = kFilterNone;
                std::memcpy(line + 1, row.data(), rowBytes);
            } else {
                line[0] = kFilterUp;
                // Differences wrap modulo 256: 3 below 5 is stored as 254, and a reader's 254 + 5
                // = 259 wraps back to 3.
                for (size_t i = 0; i < rowBytes; ++i) {
                    line[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
                }
            }
            std::swap(row, above);
        }
    };
    const std::vector<std::span<const uint8_t>> stream =
        compressor_.Compress(filtered_, lineBytes, ZlibStripCompressor::UsableCores(), filterRows);
    file.Write(PngHeaders(depth, width, height));
    WriteImageData(file, stream);
    WriteEnd(file);
    return file.Commit();
}

std::string PngWriter::Write(FileStream& file, const ScreenImage& screen, ColourDepth depth)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0) {
        return file.Commit();
    }
    // The strips share this one reducer, each passing a scratch row of its own.
    const RowReducer reducer(depth, screen);
    return WriteRows(file, depth, screen.width, screen.height, [&](size_t y, uint8_t* scratch) {
        reducer.Reduce(screen.pixels + static_cast<ptrdiff_t>(y) * screen.bytesPerLine, scratch, screen.width);
        return static_cast<const uint8_t*>(scratch);
    });
}

std::string PngWriter::Write(FileStream& file, const CaptureBitmap& bitmap)
{
    if (bitmap.Empty()) {
        return file.Commit();
    }
    const auto stride = static_cast<size_t>(bitmap.Stride());
    const uint8_t* const bottom = bitmap.Pixels().data();
    const auto height = static_cast<size_t>(bitmap.Height());
    // The store begins with the bottom row: with height 3, the top row y = 0 lies at store row 2.
    // The pointer leads straight into the bitmap, so no scratch is needed.
    return WriteRows(file, bitmap.PixelFormat(), bitmap.Width(), bitmap.Height(),
        [&](size_t y, uint8_t*) { return bottom + (height - 1 - y) * stride; });
}

}  // namespace velmora
