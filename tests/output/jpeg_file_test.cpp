/*
 * Checks the JPEG data made from captures: markers and tables byte by byte, colours through Qt's
 * decoder, and what is left on disk after a failure. The tests either save a made-up capture
 * through JpegWriter into a FileStream in a temporary folder, or take the bytes straight from
 * EncodeJpeg(). Lossy colours are compared within a tolerance, while encodings that must agree are
 * compared byte for byte, with EncodeRgbRows() calling libjpeg directly as the reference.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include "capture/jpeg_file.h"
#include "capture_fixture.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

// Decoded by Qt's own JPEG reader, apart from the program's decoder.
QImage DecodeWithQt(const std::vector<uint8_t>& bytes)
{
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPG").convertToFormat(QImage::Format_RGB32);
}

// Compares channel by channel, because JPEG is lossy and an exact match cannot be asked for; the
// tolerance is in steps of 0 to 255.
void ExpectNear(QRgb actual, uint32_t expected, int tolerance, const std::string& where)
{
    EXPECT_NEAR(qRed(actual), static_cast<int>(expected >> 16 & 0xFF), tolerance) << where;
    EXPECT_NEAR(qGreen(actual), static_cast<int>(expected >> 8 & 0xFF), tolerance) << where;
    EXPECT_NEAR(qBlue(actual), static_cast<int>(expected & 0xFF), tolerance) << where;
}

// The segment that a marker opens, without its marker and length.
std::vector<uint8_t> Segment(const std::vector<uint8_t>& file, uint8_t marker)
{
    // Starts after the two-byte start-of-image marker, which has no length, and steps from segment
    // to segment.
    size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const size_t length = static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
        if (file[at + 1] == marker) {
            // The length counts its own two bytes but not the marker's, so a length of 16 leaves
            // 14 bytes of content, from at + 4 up to at + 18.
            return {file.begin() + static_cast<ptrdiff_t>(at + 4), file.begin() + static_cast<ptrdiff_t>(at + 2 + length)};
        }
        if (file[at + 1] == 0xDA) {
            break;  // entropy-coded data follows
        }
        at += 2 + length;
    }
    // An absent marker gives an empty vector, which the checks for unwanted segments rely on.
    return {};
}

TEST(JpegFile, IsABaselineJfifFileAtQuality90)
{
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    FileStream saved(path);
    EXPECT_EQ(JpegWriter().Save(MakeCapture(ColourDepth::Bits24, 40, 24, [](int32_t x, int32_t) { return x < 20 ? 0xFF0000u : 0x0000FFu; }), saved), path);

    // The stream is still open here, so this also needs Save() to have handed all bytes to the
    // file by the time it returns.
    const std::vector<uint8_t> file = ReadBytes(path);
    // Start of image, then an APP0 segment of length 16: "JFIF" with its zero, version 1.1, no
    // density unit, a 1 : 1 pixel ratio and no thumbnail. With both markers that makes 20 bytes.
    const std::vector<uint8_t> start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46,
        0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    ASSERT_GE(file.size(), start.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 20), start);
    // The end-of-image marker, FF D9, has to be the last thing in the file.
    EXPECT_EQ(file[file.size() - 2], 0xFF);
    EXPECT_EQ(file[file.size() - 1], 0xD9);

    // Baseline frame: 8-bit samples, 24 rows of 40, Y sampled 2 x 2, Cb and Cr 1 x 1.
    const std::vector<uint8_t> frame = Segment(file, 0xC0);
    // After the sizes and the count of 3, each component takes three bytes: its id, its sampling
    // factors and its quantisation table, so Y is 1, 0x22, 0.
    const std::vector<uint8_t> expectedFrame = {8, 0, 24, 0, 40, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(frame, expectedFrame);
    EXPECT_TRUE(Segment(file, 0xC2).empty()) << "no progressive frame";
    EXPECT_TRUE(Segment(file, 0xDD).empty()) << "no restart interval";

    // The standard luminance table scaled for quality 90 starts 3 2 2 (16 11 12 at 20 %).
    const std::vector<uint8_t> tables = Segment(file, 0xDB);
    // Quality 90 scales by 200 - 2 * 90 = 20 %, rounded as (16 * 20 + 50) / 100 = 3, and 11 and 12
    // both come to 2. The byte before them holds the precision and table number, both 0.
    ASSERT_GE(tables.size(), 4u);
    EXPECT_EQ(tables[0], 0x00);
    EXPECT_EQ(tables[1], 3);
    EXPECT_EQ(tables[2], 2);
    EXPECT_EQ(tables[3], 2);
}

TEST(JpegFile, EmptyCaptureGivesAnEmptyFile)
{
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    CaptureBitmap empty;
    empty.SetPixelFormat(ColourDepth::Bits24);
    // A width without a height: there are no rows to encode.
    empty.SetWidth(640);

    FileStream saved(path);
    JpegWriter().Save(empty, saved);

    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(JpegFile, SixteenColourCaptureKeepsItsTableColoursTopRowFirst)
{
    // A 4 x 4 grid of 16 x 16 blocks, one table colour each, in table order from the top left.
    const auto block = [](int32_t x, int32_t y) { return static_cast<size_t>(y / 16 * 4 + x / 16); };
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    FileStream saved(path);
    JpegWriter().Save(MakeCapture(ColourDepth::Bits4, 64, 64, [&](int32_t x, int32_t y) { return kSixteenColours[block(x, y)]; }), saved);

    const QImage decoded = DecodeWithQt(ReadBytes(path));
    ASSERT_EQ(decoded.size(), QSize(64, 64));
    // Steps block by block; with the 4 added below, the sample is the centre of each block. For x
    // = 20, y = 36 the block is 36 / 16 * 4 + 20 / 16 = 9, read at (24, 40). A block is also as
    // large as the 16 x 16 unit that 2 x 2 sampling encodes together, so no unit mixes two table
    // colours.
    for (int32_t y = 4; y < 64; y += 16) {
        for (int32_t x = 4; x < 64; x += 16) {
            // Away from block edges only the compression softens the colour.
            ExpectNear(decoded.pixel(x + 4, y + 4), kSixteenColours[block(x, y)], 6,
                "block " + std::to_string(block(x, y)));
        }
    }
}

TEST(JpegFile, SixteenBitCaptureShowsTheColoursTheDepthLeft)
{
    // 0x0F0F0F keeps 1, 3 and 1 at 5, 6 and 5 bits: 08 0C 08 once widened, not 0F.
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    FileStream saved(path);
    JpegWriter().Save(MakeCapture(ColourDepth::Bits16, 32, 32, [](int32_t, int32_t) { return 0x0F0F0Fu; }), saved);

    const QImage decoded = DecodeWithQt(ReadBytes(path));
    ASSERT_EQ(decoded.size(), QSize(32, 32));
    // One flat colour leaves the compression little to change, so the tolerance can be tight
    // enough to tell 08 from 0F.
    ExpectNear(decoded.pixel(16, 16), 0x080C08, 2, "centre");
}

TEST(JpegFile, EncoderErrorLeavesNothing)
{
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    // Wider than the library's largest dimension.
    CaptureBitmap tooWide;
    tooWide.SetPixelFormat(ColourDepth::Bits24);
    tooWide.SetWidth(65536);
    tooWide.SetHeight(1);

    try {
        // The stream lives inside the try block, so the exception has already destroyed it when
        // the folder is checked.
        FileStream saved(path);
        JpegWriter().Save(tooWide, saved);
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), ("JPEG エラー #" + std::to_string(JERR_IMAGE_TOO_BIG)).c_str());
    }
    // File("") names the folder itself, so not even a partly written file may remain.
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("")));
}

TEST(JpegFile, FailuresOfTheFileItself)
{
    const CaptureBitmap capture = MakeCapture(ColourDepth::Bits8, 16, 16, [](int32_t, int32_t) { return 0x336699u; });
    TemporaryFolder folder;
    const std::string missingFolder = folder.File("missing/capt_001.JPG");
    const std::string taken = folder.File("capt_001.JPG");
    const std::vector<uint8_t> earlier(100, 0x55);
    WriteBytes(taken, earlier);
    // A missing folder and a name already in use have to give the same message; the second case
    // shows that an earlier capture is never overwritten.
    for (const std::string& path : {missingFolder, taken}) {
        try {
            // Opening and saving both stand in the try block, so the test does not depend on which
            // of them reports the error.
            FileStream saved(path);
            JpegWriter().Save(capture, saved);
            ADD_FAILURE() << path << ": no error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.what(), "ファイル " + path + " を作成できません");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    EXPECT_EQ(ReadBytes(taken), earlier);
}

TEST(JpegFile, EncodesALargeBusyCaptureBeyondTheFirstBuffer)
{
    // Noise compresses badly, so the data outgrows the buffer the encoder starts with.
    uint32_t state = 12345;
    const CaptureBitmap noise = MakeCapture(ColourDepth::Bits24, 300, 200, [&](int32_t, int32_t) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run; the shift below
        // drops the low byte and leaves a 0xRRGGBB value.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    });
    const EncodedJpeg jpeg = EncodeJpeg(noise);
    // The bound is 16384 + 30000 = 46384 bytes, against 180000 bytes of raw pixels.
    EXPECT_GT(jpeg.Bytes().size(), 16384u + 300u * 200u / 2u);
    const std::vector<uint8_t> bytes(jpeg.Bytes().begin(), jpeg.Bytes().end());
    EXPECT_EQ(DecodeWithQt(bytes).size(), QSize(300, 200));
}

TEST(JpegFile, OneWriterSavesEachCaptureAsIfItWereItsFirst)
{
    uint32_t state = 777;
    const CaptureBitmap noise = MakeCapture(ColourDepth::Bits24, 300, 200, [&](int32_t, int32_t) {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    });
    const CaptureBitmap small = MakeCapture(ColourDepth::Bits8, 16, 16, [](int32_t x, int32_t) { return x * 0x0F0F0Fu; });
    CaptureBitmap tooWide;
    tooWide.SetPixelFormat(ColourDepth::Bits24);
    tooWide.SetWidth(65536);
    tooWide.SetHeight(1);
    TemporaryFolder folder;
    const std::string path = folder.File("capt_001.JPG");
    JpegWriter writer;
    // Saves with the shared writer and compares with a separate EncodeJpeg() call, so anything
    // carried over from an earlier capture shows as a difference in the bytes.
    const auto expectSavedAsAlone = [&](const CaptureBitmap& capture, const char* what) {
        FileStream file(path);
        writer.Save(capture, file);
        const EncodedJpeg alone = EncodeJpeg(capture);
        EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(alone.Bytes().begin(), alone.Bytes().end())) << what;
        // A name already in use is refused, so the path has to be free again for the next save.
        std::filesystem::remove(path);
    };

    // Makes the writer ready for a far smaller picture than the first one, so that the noise has
    // to outgrow it.
    writer.Prepare(8, 8);
    expectSavedAsAlone(noise, "outgrowing the buffer made ready");
    expectSavedAsAlone(small, "in the buffer the library grew");
    expectSavedAsAlone(noise, "again");
    {
        // The block ends this stream before the next save opens the same path, which also fails if
        // the error left a file behind.
        FileStream file(path);
        EXPECT_THROW(writer.Save(tooWide, file), PlatformError);
    }
    expectSavedAsAlone(small, "after a failure");
}

// The library fed plain red, green, blue rows at the program's settings.
std::vector<uint8_t> EncodeRgbRows(const std::vector<uint8_t>& rgb, int32_t width, int32_t height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress(), which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates one itself and leaves it to the caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set above and resets the other settings, so the transform and
    // the quality have to come after it.
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    // TRUE holds the table entries to the 8 bits that baseline JPEG allows.
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library counts next_scanline up with each row written, which both moves this pointer
        // and ends the loop. The cast is needed because JSAMPROW is not const; the rows are only
        // read.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data()) + info.next_scanline * static_cast<size_t>(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library may have moved the buffer to a larger one while encoding, and the pointer and
    // size are final only after jpeg_finish_compress(). Destroying the compressor does not free
    // it.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST(JpegFile, TwentyFourBitRowsFromTheStoreOrTheScreenGiveTheBytesOfRgbRows)
{
    // Odd width, and screen lines longer than the row with junk in the unused
    // byte and the padding: only the pixels may count.
    constexpr int32_t kWidth = 37;
    constexpr int32_t kHeight = 29;
    // 40 words a line for 37 pixels, so the last three words of each line are padding.
    constexpr int32_t kWordsPerLine = kWidth + 3;
    uint32_t state = 99;
    std::vector<uint32_t> words(static_cast<size_t>(kWordsPerLine) * kHeight);
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWordsPerLine; ++x) {
            state = state * 1664525u + 1013904223u;
            // The whole random word is stored, top byte included, while only its lower three bytes
            // go into the reference rows.
            words[static_cast<size_t>(y * kWordsPerLine + x)] = state;
            if (x < kWidth) {
                rgb.insert(rgb.end(), {static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(state >> 8),
                                          static_cast<uint8_t>(state)});
            }
        }
    }
    ScreenImage screen;
    screen.pixels = reinterpret_cast<const uint8_t*>(words.data());
    screen.width = kWidth;
    screen.height = kHeight;
    screen.bytesPerLine = kWordsPerLine * 4;
    // Makes sure that this layout is one the encoder accepts directly, or the screen comparison
    // below would not test that path.
    ASSERT_TRUE(EncodesScreenDirectly(screen));
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(ColourDepth::Bits24);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    bitmap.CopyFromScreen(screen);

    const std::vector<uint8_t> expected = EncodeRgbRows(rgb, kWidth, kHeight);
    const EncodedJpeg fromStore = EncodeJpeg(bitmap);
    const EncodedJpeg fromScreen = EncodeJpeg(screen);
    // Equal bytes, not just similar pictures: with the same settings, both sources have to reach
    // the library as the same samples.
    EXPECT_EQ(std::vector<uint8_t>(fromStore.Bytes().begin(), fromStore.Bytes().end()), expected);
    EXPECT_EQ(std::vector<uint8_t>(fromScreen.Bytes().begin(), fromScreen.Bytes().end()), expected);
}

}  // namespace
}  // namespace velmora
