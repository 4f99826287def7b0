/*
 * Writes small pictures into a folder of the test's own, reads them back with ReadPreviewPicture
 * and checks size, pixels and error texts. The Save helpers write a file and return its path, so a
 * table row can make its own file while the table is being built. Since the name does not decide
 * what a helper writes, a file can be given the extension of another format. Loading and decoding
 * are looked at apart: some failures come from ReadPreviewPicture, others only from the first call
 * of Pixels.
 */
#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>
#include <jerror.h>

#include "capture/bmp_file.h"
#include "capture/jpeg_file.h"
#include "capture/png_file.h"
#include "capture/preview_picture.h"
#include "capture_fixture.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

class PreviewPictureTest : public testing::Test {
protected:
    // A 6 x 4 capture, red on the left half and blue on the right.
    static CaptureBitmap Capture()
    {
        // Columns 0 to 2 are red and 3 to 5 blue in every row, so a swap of the colour channels or
        // of left and right shows at pixel (0, 1).
        return MakeCapture(ColourDepth::Bits24, 6, 4, [](int32_t x, int32_t) { return x < 3 ? 0xFF0000u : 0x0000FFu; });
    }

    std::string SaveBmp(const std::string& name) const
    {
        const std::string path = folder_.File(name);
        Capture().SaveToFile(path);
        return path;
    }

    std::string SaveJpeg(const std::string& name) const
    {
        const std::string path = folder_.File(name);
        FileStream saved(path);
        // The JPEG writer takes the picture first and then the stream; the PNG writer below takes
        // them the other way round.
        JpegWriter().Save(Capture(), saved);
        return path;
    }

    std::string SavePng(const std::string& name) const
    {
        const std::string path = folder_.File(name);
        FileStream saved(path);
        PngWriter().Write(saved, Capture());
        return path;
    }

    std::string SaveIcon(const std::string& name) const
    {
        const std::string path = folder_.File(name);
        QImage icon(16, 8, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(icon.save(QString::fromStdString(path), "ICO"));
        return path;
    }

    std::string SaveBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = folder_.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    static std::string FailureOf(const std::string& path)
    {
        // Only PlatformError becomes text; an exception of another type leaves the helper and
        // fails the test. Pixels is not called, so this sees failures of loading, not of later
        // decoding.
        try {
            ReadPreviewPicture(path);
        } catch (const PlatformError& error) {
            return error.what();
        }
        return "(no failure)";
    }

    // gtest builds a new fixture for each test, so tests can use the same file names without
    // meeting each other's files.
    TemporaryFolder folder_;
};

TEST_F(PreviewPictureTest, ReaderIsChosenByTheExtensionInAnyCase)
{
    // The rows are evaluated in order and all files exist before the loop starts, so each row
    // needs a name of its own.
    const struct {
        std::string path;
        QSize size;
        QRgb leftColour;
    } cases[] = {
        {SaveBmp("capt_001.BMP"), {6, 4}, qRgb(0xFF, 0, 0)},
        {SaveBmp("capt_002.bmp"), {6, 4}, qRgb(0xFF, 0, 0)},
        {SaveJpeg("capt_003.JPG"), {6, 4}, qRgb(0xFF, 0, 0)},
        {SaveJpeg("capt_004.Jpeg"), {6, 4}, qRgb(0xFF, 0, 0)},
        {SaveIcon("capt_005.ico"), {16, 8}, qRgb(0, 0xFF, 0)},
        {SavePng("capt_006.PNG"), {6, 4}, qRgb(0xFF, 0, 0)},
        {SavePng("capt_007.png"), {6, 4}, qRgb(0xFF, 0, 0)},
        // Only the last "." counts.
        {SaveBmp("capt.jpg.bmp"), {6, 4}, qRgb(0xFF, 0, 0)},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<PreviewPicture> picture = ReadPreviewPicture(c.path);
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.size) << c.path;
        const QImage& pixels = picture->Pixels();
        // ASSERT, because the pixel read below needs an image that has a row 1.
        ASSERT_EQ(pixels.size(), c.size) << c.path;
        const QRgb left = pixels.pixel(0, 1);
        // JPEG does not keep colours exactly, so each channel may be off by 24: a red of 231 to
        // 255 and a green or blue of 0 to 24 pass for pure red.
        EXPECT_NEAR(qRed(left), qRed(c.leftColour), 24) << c.path;
        EXPECT_NEAR(qGreen(left), qGreen(c.leftColour), 24) << c.path;
        EXPECT_NEAR(qBlue(left), qBlue(c.leftColour), 24) << c.path;
    }
}

TEST_F(PreviewPictureTest, FailuresSayWhatWentWrong)
{
    const std::string missing = folder_.File("capt_404.bmp");
    const std::string metafile = SaveBytes("drawing.EMF", {1, 0, 0, 0});
    const std::string windowsMetafile = SaveBytes("drawing.wmf", {1, 0, 0, 0});
    std::filesystem::create_directory(folder_.File("folder.jpg"));
    const std::string folderNamedJpg = folder_.File("folder.jpg");
    // The only dot is in the folder's name, so the file has no extension and the message shows a
    // bare ".".
    const std::string dottedFolderNoExtension = folder_.File("folder.jpg/capt_001");
    SaveBytes("folder.jpg/capt_001", {0});
    // The message repeats the extension in the case it was written in. A folder and the two
    // metafiles pass the choice by extension and fail with the text for a file that cannot be
    // opened.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {SaveBmp("capt_001.tif"), "拡張子 .tif の画像形式は処理できません"},
        {SaveBmp("capt_001.Gif"), "拡張子 .Gif の画像形式は処理できません"},
        {SaveBmp("capt_001."), "拡張子 . の画像形式は処理できません"},
        {dottedFolderNoExtension, "拡張子 . の画像形式は処理できません"},
        {missing, "ファイル " + missing + " は開けません"},
        {folderNamedJpg, "ファイル " + folderNamedJpg + " は開けません"},
        {metafile, "ファイル " + metafile + " は開けません"},
        {windowsMetafile, "ファイル " + windowsMetafile + " は開けません"},
        {SaveBytes("capt_001.bmp", {'B', 'M', 1, 2, 3}), "ビットマップイメージが不正です"},
        // A JPEG file under a BMP name.
        {SaveJpeg("capt_003.bmp"), "ビットマップイメージが不正です"},
        {SaveBmp("capt_004.PNG"), "PNG イメージが不正です"},
        {SaveBytes("capt_002.jpg", {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'}), "JPEG エラー #" + std::to_string(JERR_NO_SOI)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf(c.path), c.message) << c.path;
    }
}

TEST_F(PreviewPictureTest, BmpOfAScreenOverQtsDefaultImageLimitIsRead)
{
    // 8192 x 4100 pixels take just over 128 MB as a 32-bit image, the most Qt
    // reads by default. A 16-bit file of black rows keeps the test light: the
    // headers, then a hole up to the file's size.
    constexpr int32_t kWidth = 8192;
    // 8192 x 4096 pixels of 4 bytes are exactly 128 MB (134,217,728 bytes); the four further rows
    // add 131,072 bytes and pass the limit.
    constexpr int32_t kHeight = 4100;
    const std::vector<uint8_t> headers = BmpHeaders(ColourDepth::Bits16, kWidth, kHeight);
    const std::string path = SaveBytes("capt_001.BMP", headers);
    // The added bytes read as zero, which is black. A row takes 8192 x 2 = 16,384 bytes, already a
    // multiple of 4, so the BMP rows need no padding.
    std::filesystem::resize_file(path, headers.size() + size_t{kWidth} * 2 * kHeight);

    const std::unique_ptr<PreviewPicture> picture = ReadPreviewPicture(path);
    ASSERT_EQ(picture->Pixels().size(), QSize(kWidth, kHeight));
    EXPECT_EQ(picture->Pixels().pixel(kWidth - 1, kHeight - 1), qRgb(0, 0, 0));
}

TEST_F(PreviewPictureTest, EmptyJpegLoadsAndFailsToDecodeOnce)
{
    // An empty file is no error at loading: it gives a picture of size 0 x 0, and the failure
    // waits for Pixels.
    const std::unique_ptr<PreviewPicture> picture = ReadPreviewPicture(SaveBytes("capt_001.JPG", {}));
    EXPECT_EQ(picture->Width(), 0);
    EXPECT_EQ(picture->Height(), 0);
    try {
        picture->Pixels();
        FAIL() << "an empty file decoded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), "JPEG エラー #" + std::to_string(JERR_INPUT_EMPTY));
    }
    // The second call does not throw again but gives a null image, so a caller that asks
    // repeatedly gets the error once.
    EXPECT_TRUE(picture->Pixels().isNull());
}

TEST_F(PreviewPictureTest, TruncatedJpegDecodesWithoutAnError)
{
    // The decoder only warns about data that ends early and fills the rest.
    std::vector<uint8_t> bytes = ReadBytes(SaveJpeg("capt_001.JPG"));
    // The cut takes at least the two-byte marker that ends a JPEG stream. Only the size is checked
    // afterwards, as the filled part need not have the original colours.
    bytes.resize(bytes.size() - 40);
    const std::unique_ptr<PreviewPicture> picture = ReadPreviewPicture(SaveBytes("capt_002.JPG", bytes));
    EXPECT_EQ(picture->Pixels().size(), QSize(6, 4));
}

}  // namespace
}  // namespace velmora
