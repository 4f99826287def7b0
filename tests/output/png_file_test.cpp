/*
 * Checks the PNG files that PngWriter makes from a screen or from a bitmap at each colour depth.
 * Screen supplies the pixels and the PngFileTest fixture writes them out; the files are then
 * decoded by Qt, libpng and ImageMagick, or their chunks are read byte by byte. The expected
 * pixels come from a CaptureBitmap of the same depth, so "lossless" means that nothing is lost
 * beyond what the depth itself drops. Each decoder helper returns its pixels as packed RGB rows,
 * and a failed read as a result that cannot match.
 */
#include <array>
#include <filesystem>
#include <span>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>
#include <png.h>

#include "capture/png_file.h"
#include "capture_fixture.h"

namespace velmora {
namespace {

constexpr int32_t kWidth = 37;  // odd: a 4-bit row ends in half a byte
constexpr int32_t kHeight = 23;

// A screen whose rows are longer than its pixels, as a shared-memory image's
// may be, of colours that vary in every channel along both axes.
class Screen {
public:
    // 37 * 4 + 12 = 160 bytes, or 40 words, so three words of each line lie beyond the pixels.
    static constexpr int32_t kBytesPerLine = kWidth * 4 + 12;

    // The padding words keep this fill value, so a writer that took rows as packed would put it
    // into the picture.
    Screen() : words_(static_cast<size_t>(kBytesPerLine / 4 * kHeight), 0xDEADBEEF)
    {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const auto red = static_cast<uint32_t>(x * 7 + y * 3) & 0xFF;
                const auto green = static_cast<uint32_t>((x * y * 5) ^ 0x5A) & 0xFF;
                // Before the mask this runs from 13, at y = 22, up to 335, so it is never negative
                // and may wrap once.
                const auto blue = static_cast<uint32_t>(255 - y * 11 + (x % 3) * 40) & 0xFF;
                words_[static_cast<size_t>(y * kBytesPerLine / 4 + x)] = red << 16 | green << 8 | blue;
            }
        }
    }

    ScreenImage Image() const
    {
        // Points into words_ without copying, so the result may be used only while this Screen
        // exists.
        return ScreenImage{reinterpret_cast<const uint8_t*>(words_.data()), kWidth, kHeight, kBytesPerLine};
    }

    CaptureBitmap Bitmap(ColourDepth depth) const
    {
        CaptureBitmap bitmap;
        bitmap.SetPixelFormat(depth);
        bitmap.SetWidth(kWidth);
        bitmap.SetHeight(kHeight);
        bitmap.CopyFromScreen(Image());
        return bitmap;
    }

private:
    std::vector<uint32_t> words_;
};

// Red, green, blue bytes, rows top first.
using RgbPixels = std::vector<uint8_t>;

RgbPixels ExpectedPixels(const CaptureBitmap& bitmap)
{
    RgbPixels rgb(static_cast<size_t>(bitmap.Width() * bitmap.Height() * 3));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        // The row length is fixed at kWidth, so the bitmap passed in has to be that wide.
        bitmap.ReadRowRgb(y, {rgb.data() + static_cast<size_t>(y * bitmap.Width() * 3), size_t{kWidth * 3}});
    }
    return rgb;
}

RgbPixels DecodedByQt(const std::string& path)
{
    const QImage image = QImage(QString::fromStdString(path), "PNG").convertToFormat(QImage::Format_RGB888);
    if (image.size() != QSize(kWidth, kHeight)) {
        return {};
    }
    RgbPixels rgb;
    for (int y = 0; y < image.height(); ++y) {
        // Qt pads each scan line to a multiple of four bytes, here from 111 to 112, so only the
        // pixels of each row are copied.
        rgb.insert(rgb.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 3);
    }
    return rgb;
}

RgbPixels DecodedByLibpng(const std::string& path)
{
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return {};
    }
    // Reading the header fills in the file's own format; replacing it afterwards asks for a
    // conversion to 8-bit RGB and also decides PNG_IMAGE_SIZE, here 37 * 23 * 3 = 2553 bytes.
    image.format = PNG_FORMAT_RGB;
    RgbPixels rgb(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read && image.width == kWidth && image.height == kHeight ? rgb : RgbPixels{};
}

// A stream from popen() has to be closed with pclose(), which also waits for the command to end.
struct PipeClose {
    void operator()(FILE* pipe) const { ::pclose(pipe); }
};

RgbPixels DecodedByImageMagick(const std::string& path)
{
    // The prefix makes ImageMagick read the file as PNG whatever its name, and the output is bare
    // RGB bytes with no header.
    const std::string command = "convert 'PNG:" + path + "' -depth 8 RGB:- 2>/dev/null";
    const std::unique_ptr<FILE, PipeClose> pipe(::popen(command.c_str(), "r"));
    if (!pipe) {
        return {};
    }
    RgbPixels rgb(size_t{kWidth * kHeight * 3} + 1);  // one more, to see a longer output
    // Cut to what was read: a short or an overlong output then differs in size from the 2553 bytes
    // expected.
    rgb.resize(std::fread(rgb.data(), 1, rgb.size(), pipe.get()));
    return rgb;
}

uint32_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // Each byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

struct DepthCase {
    ColourDepth depth;
    uint8_t bitDepth;
    uint8_t colourType;  // 2: RGB, 3: palette
};

constexpr std::array<DepthCase, 4> kDepths{{
    {ColourDepth::Bits24, 8, 2},
    {ColourDepth::Bits16, 8, 2},  // written as 24 bits
    {ColourDepth::Bits8, 8, 3},
    {ColourDepth::Bits4, 4, 3},
}};

class PngFileTest : public testing::Test {
protected:
    std::string WriteFromScreen(ColourDepth depth, const std::string& name)
    {
        const std::string path = folder_.File(name);
        // The stream ends with this function, so callers read the file after it has been closed.
        FileStream file(path);
        writer_.Write(file, screen_.Image(), depth);
        return path;
    }

    std::string WriteFromBitmap(const CaptureBitmap& bitmap, const std::string& name)
    {
        const std::string path = folder_.File(name);
        FileStream file(path);
        writer_.Write(file, bitmap);
        return path;
    }

    Screen screen_;
    TemporaryFolder folder_;
    // One writer for every file, as the capture command keeps it.
    PngWriter writer_;
};

TEST_F(PngFileTest, EveryDepthDecodesLosslesslyInEachDecoder)
{
    for (const DepthCase& c : kDepths) {
        const std::string bits = std::to_string(BitsPerPixel(c.depth)) + " bits";
        const std::string path = WriteFromScreen(c.depth, "capt_" + std::to_string(BitsPerPixel(c.depth)) + ".PNG");
        // For 16 bits these are the colours already reduced and widened again, which the 24-bit
        // file has to hold exactly.
        const RgbPixels expected = ExpectedPixels(screen_.Bitmap(c.depth));
        EXPECT_EQ(DecodedByQt(path), expected) << bits;
        EXPECT_EQ(DecodedByLibpng(path), expected) << bits;
        EXPECT_EQ(DecodedByImageMagick(path), expected) << bits;
    }
}

TEST_F(PngFileTest, HeaderAndPaletteAreThoseOfTheDepth)
{
    for (const DepthCase& c : kDepths) {
        const std::string bits = std::to_string(BitsPerPixel(c.depth)) + " bits";
        const std::vector<uint8_t> file = ReadBytes(WriteFromScreen(c.depth, bits + ".PNG"));
        // The 8-byte signature and the 25-byte IHDR chunk end at 33, and the shortest possible
        // chunk after them takes 12 more, which makes the fixed offsets below valid.
        ASSERT_GT(file.size(), 45u) << bits;
        // A chunk is a length, a type, its data and a checksum of four bytes. IHDR starts at 8, so
        // its type is at 12, the width at 16, the height at 20, the bit depth at 24 and the colour
        // type at 25; the next chunk has its length at 33, its type at 37 and its data at 41.
        EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
        EXPECT_EQ(BigEndianAt(file, 16), uint32_t{kWidth}) << bits;
        EXPECT_EQ(BigEndianAt(file, 20), uint32_t{kHeight}) << bits;
        EXPECT_EQ(file[24], c.bitDepth) << bits;
        EXPECT_EQ(file[25], c.colourType) << bits;
        // The palette follows IHDR: the depth's table, entry for entry.
        const std::string next(file.begin() + 37, file.begin() + 41);
        if (c.colourType != 3) {
            EXPECT_EQ(next, "IDAT") << bits;
            continue;
        }
        ASSERT_EQ(next, "PLTE") << bits;
        const std::span<const PaletteEntry> table = ColourTableOf(c.depth);
        // Three bytes an entry, so 16 entries take 48. A wrong length stops the test before the
        // loop reads entries that are not there.
        ASSERT_EQ(BigEndianAt(file, 33), table.size() * 3) << bits;
        for (size_t i = 0; i < table.size(); ++i) {
            const uint8_t* entry = file.data() + 41 + 3 * i;
            // The extra parentheses keep the macro from taking the commas inside the braces as
            // argument separators.
            EXPECT_EQ((std::array{entry[0], entry[1], entry[2]}),
                      (std::array{table[i].red, table[i].green, table[i].blue}))
                << bits << ", entry " << i;
        }
    }
}

TEST_F(PngFileTest, TheScreensRowsAndTheBitmapGiveTheSameFile)
{
    for (const DepthCase& c : kDepths) {
        const std::string bits = std::to_string(BitsPerPixel(c.depth)) + " bits";
        const std::vector<uint8_t> fromScreen = ReadBytes(WriteFromScreen(c.depth, "screen " + bits + ".PNG"));
        const std::vector<uint8_t> fromBitmap =
            ReadBytes(WriteFromBitmap(screen_.Bitmap(c.depth), "bitmap " + bits + ".PNG"));
        EXPECT_FALSE(fromScreen.empty());
        // Whole files are compared, so the compressed data has to agree as well as the pixels.
        EXPECT_EQ(fromScreen, fromBitmap) << bits;
    }
}

// A screen large enough to be compressed in several strips wherever there
// are several cores, its rows of all kinds of content.
TEST_F(PngFileTest, ALargeScreenDecodesLosslessly)
{
    constexpr int32_t kLargeWidth = 1500;
    constexpr int32_t kLargeHeight = 1100;
    std::vector<uint32_t> words(size_t{kLargeWidth} * kLargeHeight);
    uint32_t noise = 1;
    for (size_t i = 0; i < words.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        const size_t y = i / kLargeWidth;
        // Bands of 100 rows alternate: rows 0 to 99 hold one colour each, rows 100 to 199 hold
        // noise, and so on. The mask is needed because from row 256 on the product exceeds 24
        // bits.
        words[i] = y % 200 < 100 ? static_cast<uint32_t>(y * 0x010203) & 0xFFFFFF : noise >> 8;
    }
    const ScreenImage screen{reinterpret_cast<const uint8_t*>(words.data()), kLargeWidth, kLargeHeight,
                             kLargeWidth * 4};
    const std::string path = folder_.File("large.PNG");
    FileStream file(path);
    writer_.Write(file, screen, ColourDepth::Bits24);

    const QImage decoded = QImage(QString::fromStdString(path), "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(kLargeWidth, kLargeHeight));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    // Blue first in memory gives 0xAARRGGBB when read as a little-endian word, the same layout as
    // Qt's RGB32.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> byLibpng(PNG_IMAGE_SIZE(image) / 4);
    EXPECT_NE(png_image_finish_read(&image, nullptr, byLibpng.data(), 0, nullptr), 0) << image.message;
    png_image_free(&image);
    size_t differentInQt = 0;
    size_t differentInLibpng = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const auto* row = reinterpret_cast<const uint32_t*>(decoded.constScanLine(static_cast<int>(i / kLargeWidth)));
        // The top byte is masked off because the source words have none set. Differences are
        // counted, so a broken file gives one failure and not up to 1650000.
        differentInQt += (row[i % kLargeWidth] & 0xFFFFFF) != words[i] ? 1 : 0;
        differentInLibpng += (byLibpng[i] & 0xFFFFFF) != words[i] ? 1 : 0;
    }
    EXPECT_EQ(differentInQt, 0u);
    EXPECT_EQ(differentInLibpng, 0u);
}

TEST_F(PngFileTest, NothingToEncodeGivesAnEmptyFile)
{
    const std::string fromScreen = folder_.File("screen.PNG");
    FileStream screenFile(fromScreen);
    writer_.Write(screenFile, ScreenImage{}, ColourDepth::Bits24);
    // file_size() throws if the file is missing, so this asks for a file that exists and holds
    // nothing.
    EXPECT_EQ(std::filesystem::file_size(fromScreen), 0u);
    EXPECT_EQ(std::filesystem::file_size(WriteFromBitmap(CaptureBitmap(), "bitmap.PNG")), 0u);
}

}  // namespace
}  // namespace velmora
