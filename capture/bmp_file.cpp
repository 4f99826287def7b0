#include "capture/bmp_file.h"

#include "capture/file_stream.h"

namespace velmora {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kRedMask16 = 0xF800;
constexpr uint32_t kGreenMask16 = 0x07E0;
constexpr uint32_t kBlueMask16 = 0x001F;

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
    const bool bitFields = bitmap.PixelFormat() == ColourDepth::Bits16;
    const auto table = bitmap.ColourTable();
    const auto extra = static_cast<uint32_t>(bitFields ? 3 * 4 : table.size() * 4);
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + extra;
    const auto imageSize = static_cast<uint32_t>(bitmap.Pixels().size());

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
    out.U32(static_cast<uint32_t>(bitmap.Width()));
    out.U32(static_cast<uint32_t>(bitmap.Height()));  // positive: rows bottom-up
    out.U16(1);
    out.U16(static_cast<uint32_t>(BitsPerPixel(bitmap.PixelFormat())));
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
        headers.insert(headers.end(), {entry.blue, entry.green, entry.red, 0});
    }
    return headers;
}

void WriteBmpFile(const std::string& path, const CaptureBitmap& bitmap)
{
    FileStream file(path);
    if (!bitmap.Empty()) {
        file.Write(BmpHeaders(bitmap));
        file.Write(bitmap.Pixels());
    }
    file.Close();
}

}  // namespace velmora
