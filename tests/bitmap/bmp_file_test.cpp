/*
 * Checks the BMP files written by CaptureBitmap::SaveToFile and by BmpWriter, from the header
 * fields to the padding at the end of a row, and the errors for paths where no file can be made.
 * Most tests make a bitmap at a given depth, save it into the fixture's temporary folder and
 * compare the raw bytes. Qt's image reader serves as an independent decoder, and a bitmap's file
 * is the measure for what BmpWriter makes straight from the screen. Saving refuses a path that is
 * taken, so a test removes each file before it uses the name again.
 */
#include "capture/bmp_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "capture/capture_bitmap.h"
#include "platform/platform_error.h"
#include "screen_frame.h"

namespace velmora {
namespace {

using test_frames::Colour;
using test_frames::ScreenFrame;

using test_frames::kDepths;
using test_frames::MakeBitmap;

// A file that cannot be opened gives no bytes, just as an empty one does; where the difference
// matters, the caller has to check that the file exists.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads little-endian: the bytes 36 04 00 00 give 0x436, which is 1078. Each byte is widened to
// unsigned before its shift, since a high byte of 0x80 or more would not fit a signed int. The
// offset is not checked, so the caller has to know that four bytes are there.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return bytes[offset] | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16
        | uint32_t{bytes[offset + 3]} << 24;
}

uint32_t U16At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return bytes[offset] | uint32_t{bytes[offset + 1]} << 8;
}

// Gives the message of a PlatformError, or "no error" when the action succeeds, so that one
// comparison covers both a missing and a wrong error. Exceptions of other types pass through and
// fail the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PlatformError& error) {
        return error.what();
    }
    return "no error";
}

class BmpFile : public ::testing::Test {
protected:
    // An empty name gives the temporary folder itself, which the tests on refused paths make use
    // of.
    std::string PathOf(const std::string& name) const { return temporary_.filePath(QString::fromStdString(name)).toStdString(); }

    // The bytes of the bitmap's file; the file goes again, so that the name is free for the next.
    std::vector<uint8_t> Saved(const CaptureBitmap& bitmap) const
    {
        const std::string path = PathOf("capt_001.BMP");
        bitmap.SaveToFile(path);
        std::vector<uint8_t> bytes = ReadFile(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // GoogleTest makes a fixture for each test, so each has a folder of its own, deleted with its
    // contents when the test ends.
    QTemporaryDir temporary_;
};

TEST_F(BmpFile, SizeIsThePixelOffsetPlusTheImageSize)
{
    struct Case {
        ColourDepth depth;
        int32_t width;
        int32_t height;
        size_t size;
    };
    // The pixels start after 14 + 40 bytes of headers, then 12 bytes of channel masks at 16 bits,
    // or 4 bytes per colour at 8 and 4 bits: 54 + 256 * 4 = 1078 and 54 + 16 * 4 = 118. Rows are
    // padded to four bytes, so three pixels at 24 bits take 12 bytes instead of 9, and two rows
    // take 24.
    const Case cases[] = {
        {ColourDepth::Bits24, 3, 2, 54 + 24}, {ColourDepth::Bits16, 3, 2, 66 + 16},
        {ColourDepth::Bits8, 3, 2, 1078 + 8}, {ColourDepth::Bits4, 3, 2, 118 + 8},
        {ColourDepth::Bits24, 1, 1, 54 + 4}, {ColourDepth::Bits16, 1, 1, 66 + 4},
        {ColourDepth::Bits8, 1, 1, 1078 + 4}, {ColourDepth::Bits4, 1, 1, 118 + 4},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = Saved(MakeBitmap(c.depth, c.width, c.height));
        EXPECT_EQ(file.size(), c.size) << BitsPerPixel(c.depth) << " bits, " << c.width << "x" << c.height;
    }
}

TEST_F(BmpFile, HeadersDescribeTheBitmap)
{
    struct Case {
        ColourDepth depth;
        uint32_t pixelOffset;
        uint32_t compression;
        uint32_t coloursUsed;
    };
    const Case cases[] = {
        {ColourDepth::Bits24, 54, 0, 0},
        {ColourDepth::Bits16, 66, 3, 0},
        {ColourDepth::Bits8, 1078, 0, 256},
        {ColourDepth::Bits4, 118, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(BitsPerPixel(c.depth)) + " bits");
        const CaptureBitmap bitmap = MakeBitmap(c.depth, 3, 2);
        const std::vector<uint8_t> file = Saved(bitmap);
        const auto imageSize = static_cast<uint32_t>(bitmap.Stride() * 2);
        // Stops the test on a short file, because the reads below index into it unchecked.
        ASSERT_EQ(file.size(), c.pixelOffset + imageSize);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32At(file, 2), c.pixelOffset + imageSize);
        EXPECT_EQ(U32At(file, 6), 0u);  // both reserved words
        EXPECT_EQ(U32At(file, 10), c.pixelOffset);
        EXPECT_EQ(U32At(file, 14), 40u);
        EXPECT_EQ(U32At(file, 18), 3u);
        // A positive height declares that the rows run from the bottom up.
        EXPECT_EQ(U32At(file, 22), 2u);
        EXPECT_EQ(U16At(file, 26), 1u);
        EXPECT_EQ(U16At(file, 28), static_cast<uint32_t>(BitsPerPixel(c.depth)));
        // Compression 3 says that channel masks follow the header; 0 means plain pixels, which is
        // also used with a colour table.
        EXPECT_EQ(U32At(file, 30), c.compression);
        EXPECT_EQ(U32At(file, 34), imageSize);
        EXPECT_EQ(U32At(file, 38), 0u);
        EXPECT_EQ(U32At(file, 42), 0u);
        EXPECT_EQ(U32At(file, 46), c.coloursUsed);
        EXPECT_EQ(U32At(file, 50), 0u);
        // The masks for red, green and blue take the top five, middle six and low five bits of a
        // pixel. They stand at offset 54, where the palette depths have their colour table.
        if (c.depth == ColourDepth::Bits16) {
            EXPECT_EQ(U32At(file, 54), 0xF800u);
            EXPECT_EQ(U32At(file, 58), 0x07E0u);
            EXPECT_EQ(U32At(file, 62), 0x001Fu);
        }
        const auto table = bitmap.ColourTable();
        ASSERT_EQ(table.size(), c.coloursUsed);
        for (size_t entry = 0; entry < table.size(); ++entry) {
            // Four bytes an entry, blue first and a zero last, so entry 2 starts at 62. At 24 and
            // 16 bits the table is empty and the loop does not run.
            const size_t at = 54 + 4 * entry;
            EXPECT_EQ((std::vector<uint8_t>(file.begin() + at, file.begin() + at + 4)),
                (std::vector<uint8_t>{table[entry].blue, table[entry].green, table[entry].red, 0}))
                << "entry " << entry;
        }
        // The store is compared as it lies, with no reordering: it already has the file's row
        // order and padding.
        EXPECT_TRUE(std::equal(bitmap.Pixels().begin(), bitmap.Pixels().end(), file.begin() + c.pixelOffset));
    }
}

TEST_F(BmpFile, PixelRowsStartWithTheBottomRow)
{
    const Colour red{0xFF, 0, 0}, white{0xFF, 0xFF, 0xFF}, grey{0x80, 0x80, 0x80}, silver{0xC0, 0xC0, 0xC0};
    // Top row red, white, grey; bottom row white, red, silver.
    const ScreenFrame frame(3, 2, {red, white, grey, white, red, silver});
    struct Case {
        ColourDepth depth;
        std::vector<uint8_t> rows;
    };
    // Each case lists the bottom row first. At 24 bits red is 00 00 FF, as blue comes first. At 16
    // bits silver is 24, 48, 24 in its channels, that is 0xC618, stored low byte first as 18 C6.
    // In the palettes white is 15, red 9, silver 8 and grey 7, so at 4 bits white and red share
    // the byte 0xF9.
    const Case cases[] = {
        {ColourDepth::Bits24, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xC0, 0xC0, 0xC0, 0, 0, 0,
                                  0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0, 0, 0}},
        {ColourDepth::Bits16, {0xFF, 0xFF, 0x00, 0xF8, 0x18, 0xC6, 0, 0,
                                  0x00, 0xF8, 0xFF, 0xFF, 0x10, 0x84, 0, 0}},
        {ColourDepth::Bits8, {15, 9, 8, 0, 9, 15, 7, 0}},
        {ColourDepth::Bits4, {0xF9, 0x80, 0, 0, 0x9F, 0x70, 0, 0}},
    };
    for (const Case& c : cases) {
        CaptureBitmap bitmap = MakeBitmap(c.depth, 3, 2);
        bitmap.CopyFromScreen(frame.Image());
        const std::vector<uint8_t> file = Saved(bitmap);
        const size_t offset = U32At(file, 10);
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(offset), file.end()), c.rows)
            << BitsPerPixel(c.depth) << " bits";
    }
}

TEST_F(BmpFile, AnotherDecoderReadsTheSamePixels)
{
    // An odd width that needs padding at all four depths: the rows hold 111, 74, 37 and 19 bytes
    // and are stored in 112, 76, 40 and 20.
    constexpr int32_t kWidth = 37;
    constexpr int32_t kHeight = 11;
    std::vector<Colour> pixels;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // With x up to 36 and y up to 10 the first two products stay within a byte, at most
            // 252 and 230; x * y reaches 360 and is wrapped.
            pixels.push_back({static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 23), static_cast<uint8_t>((x * y) % 256)});
        }
    }
    const ScreenFrame frame(kWidth, kHeight, pixels);
    for (ColourDepth depth : kDepths) {
        SCOPED_TRACE(std::to_string(BitsPerPixel(depth)) + " bits");
        CaptureBitmap bitmap = MakeBitmap(depth, kWidth, kHeight);
        bitmap.CopyFromScreen(frame.Image());
        const std::string path = PathOf("read_back.BMP");
        bitmap.SaveToFile(path);

        QImageReader reader(QString::fromStdString(path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(image.width(), kWidth);
        ASSERT_EQ(image.height(), kHeight);
        std::vector<uint8_t> row(kWidth * 3);
        for (int32_t y = 0; y < kHeight; ++y) {
            // Rows are counted from the top here, as in QImage, although the store begins with the
            // bottom one.
            bitmap.ReadRowRgb(y, row);
            for (int32_t x = 0; x < kWidth; ++x) {
                const QRgb read = image.pixel(x, y);
                const uint8_t* ours = row.data() + 3 * x;
                // The decoder may widen 5- and 6-bit channels its own way: compare the stored bits.
                const int dropped = depth == ColourDepth::Bits16 ? 3 : 0;
                ASSERT_EQ(qRed(read) >> dropped, ours[0] >> dropped) << x << "," << y;
                ASSERT_EQ(qGreen(read) >> dropped, ours[1] >> dropped) << x << "," << y;
                ASSERT_EQ(qBlue(read) >> dropped, ours[2] >> dropped) << x << "," << y;
                // Just this depth keeps the source colours exactly, so here the decoder is also
                // held to the input and not merely to the bitmap's own reading.
                if (depth == ColourDepth::Bits24) {
                    ASSERT_EQ(QColor(read), QColor(pixels[y * kWidth + x].red, pixels[y * kWidth + x].green,
                                                pixels[y * kWidth + x].blue));
                }
            }
        }
        std::filesystem::remove(path);
    }
}

TEST_F(BmpFile, WrittenStraightFromTheScreenItIsTheFileOfTheBitmapCopiedFromIt)
{
    // 1001 x 300 at 24 bits: rows with padding, several chunks and a short last one;
    // odd widths leave half a byte of padding at 4 bits.
    const struct {
        int32_t width;
        int32_t height;
    } sizes[] = {{1001, 300}, {7, 3}, {1, 1}};
    // One writer for them all: what its buffer keeps from a larger capture
    // must not show in a smaller one.
    BmpWriter writer;
    for (const auto& size : sizes) {
        std::vector<Colour> pixels;
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                // The casts wrap the values to a byte, which gives colours that change from pixel
                // to pixel and row to row.
                pixels.push_back({static_cast<uint8_t>(x * 13 + y), static_cast<uint8_t>(y * 29), static_cast<uint8_t>(x ^ y)});
            }
        }
        const ScreenFrame frame(size.width, size.height, pixels);
        for (ColourDepth depth : kDepths) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at "
                + std::to_string(BitsPerPixel(depth)) + " bits");
            CaptureBitmap bitmap = MakeBitmap(depth, size.width, size.height);
            bitmap.CopyFromScreen(frame.Image());
            FileStream direct(PathOf("direct.BMP"));
            ASSERT_EQ(writer.Write(direct, frame.Image(), depth), PathOf("direct.BMP"));
            // The stream is still open at this point, so Write has to leave the whole file
            // readable when it returns and not wait for the stream's destructor.
            ASSERT_EQ(ReadFile(PathOf("direct.BMP")), Saved(bitmap));
            std::filesystem::remove(PathOf("direct.BMP"));
        }
    }
    FileStream empty(PathOf("empty.BMP"));
    writer.Write(empty, ScreenImage{}, ColourDepth::Bits24);
    // Checked apart from the contents, because ReadFile gives no bytes for a missing file as well.
    EXPECT_TRUE(std::filesystem::exists(PathOf("empty.BMP")));
    EXPECT_TRUE(ReadFile(PathOf("empty.BMP")).empty());
}

TEST_F(BmpFile, EmptyBitmapGivesAnEmptyFile)
{
    // One size of zero is enough: the file then lacks even its headers.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}}) {
        EXPECT_TRUE(Saved(MakeBitmap(ColourDepth::Bits24, width, height)).empty()) << width << "x" << height;
    }
}

TEST_F(BmpFile, NothingAtThePathIsEverReplaced)
{
    namespace fs = std::filesystem;
    // Sets up four ways for a name to be taken: a file, a link to a file, a link to nothing and a
    // folder. The link targets are relative, so they resolve from the folder that holds the links.
    fs::create_directory(PathOf("elsewhere"));
    std::ofstream(PathOf("elsewhere/linked.BMP")) << "earlier";
    std::ofstream(PathOf("capt_001.BMP")) << "earlier";
    fs::create_symlink("elsewhere/linked.BMP", PathOf("capt_002.BMP"));
    fs::create_symlink("elsewhere/not_yet.BMP", PathOf("capt_003.BMP"));
    fs::create_directory(PathOf("capt_004.BMP"));

    const CaptureBitmap bitmap = MakeBitmap(ColourDepth::Bits24, 2, 2);
    for (const char* name : {"capt_001.BMP", "capt_002.BMP", "capt_003.BMP", "capt_004.BMP"}) {
        // The same message, that the file cannot be created, is expected whatever occupies the
        // path.
        EXPECT_EQ(ErrorOf([&] { bitmap.SaveToFile(PathOf(name)); }), "ファイル " + PathOf(name) + " を作成できません")
            << name;
    }
    EXPECT_EQ(ReadFile(PathOf("capt_001.BMP")), std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_EQ(ReadFile(PathOf("elsewhere/linked.BMP")), ReadFile(PathOf("capt_001.BMP")));
    EXPECT_TRUE(fs::is_symlink(PathOf("capt_002.BMP")));
    EXPECT_TRUE(fs::is_symlink(PathOf("capt_003.BMP")));
    // Creating a file through the dangling link would have made this one, outside the name that
    // was asked for.
    EXPECT_FALSE(fs::exists(PathOf("elsewhere/not_yet.BMP")));
    EXPECT_TRUE(fs::is_empty(PathOf("capt_004.BMP")));
    const auto entries = [](const std::string& folder) { return std::distance(fs::directory_iterator(folder), {}); };
    // The folder "elsewhere" and the four taken names; a temporary file left over from a failed
    // save would raise the count.
    EXPECT_EQ(entries(PathOf("")), 5);
    EXPECT_EQ(entries(PathOf("elsewhere")), 1);
}

TEST_F(BmpFile, FileThatCannotBeCreatedNamesThePathAsPassed)
{
    const CaptureBitmap bitmap = MakeBitmap(ColourDepth::Bits24, 1, 1);
    // The doubled slash has to come back in the message unchanged, which shows that the path is
    // not tidied up on the way.
    const std::string missingFolder = PathOf("nowhere") + "//capt_001.BMP";
    EXPECT_EQ(ErrorOf([&] { bitmap.SaveToFile(missingFolder); }), "ファイル " + missingFolder + " を作成できません");
    EXPECT_FALSE(std::filesystem::exists(PathOf("nowhere")));
    const std::string folder = PathOf("");
    EXPECT_EQ(ErrorOf([&] { bitmap.SaveToFile(folder); }), "ファイル " + folder + " を作成できません");
}

}  // namespace
}  // namespace velmora
