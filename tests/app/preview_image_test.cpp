/*
 * Writes small generated pictures to a temporary folder, loads them into a preview of known size
 * and checks single pixels of what the widget paints. Expected positions follow from scaling the
 * picture to the widget with its proportions kept. Failures come in two ways: some files make
 * LoadFromFile throw, while a JPEG that cannot be decoded is reported by a signal after painting.
 */
#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <jerror.h>

#include "app/preview_image.h"
#include "capture/jpeg_file.h"
#include "platform/platform_error.h"
#include "tests/output/capture_fixture.h"

namespace velmora {
namespace {

class PreviewImageTest : public testing::Test {
protected:
    // The pixel positions in the tests rest on this size; a test that needs another one resizes
    // the widget before it loads.
    PreviewImageTest() { preview_.resize(580, 331); }

    // grab() paints the widget at once, even though it has never been shown. The conversion to
    // RGB32 makes the pixels comparable with qRgb values.
    QImage Shown() { return preview_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The content is a BMP whatever extension the name has, which lets a test pair a good picture
    // with an unsuitable name.
    std::string SaveBmp(const std::string& name, const CaptureBitmap& capture) const
    {
        const std::string path = folder_.File(name);
        capture.SaveToFile(path);
        return path;
    }

    static CaptureBitmap Plain(int32_t width, int32_t height, uint32_t colour)
    {
        return MakeCapture(ColourDepth::Bits24, width, height, [=](int32_t, int32_t) { return colour; });
    }

    TemporaryFolder folder_;
    PreviewImage preview_;
};

TEST_F(PreviewImageTest, PictureIsCentredOnWhiteWithItsProportions)
{
    // 100 x 50 fills 580 x 290 at the top 20.
    preview_.LoadFromFile(SaveBmp("capt_001.BMP", Plain(100, 50, 0xFF0000)));
    const QImage shown = Shown();
    // The picture covers rows 20 to 309 (20 + 290 - 1), so rows 19 and 310 are the nearest white
    // ones. Columns 0 and 579 show that it spans the full width.
    EXPECT_EQ(shown.pixel(290, 19), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(shown.pixel(290, 20), qRgb(0xFF, 0, 0));
    EXPECT_EQ(shown.pixel(0, 309), qRgb(0xFF, 0, 0));
    EXPECT_EQ(shown.pixel(579, 310), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(PreviewImageTest, StretchingRepeatsPixelsWithoutBlending)
{
    // Black and white columns, 2 x 1: each becomes a band about 290 pixels wide, with no grey between.
    const CaptureBitmap stripes = MakeCapture(ColourDepth::Bits24, 2, 1, [](int32_t x, int32_t) { return x == 0 ? 0x000000u : 0xFFFFFFu; });
    // 2 x 1 scaled by 290 fills this size exactly, so row 100 has no white margin that could pass
    // for a stripe.
    preview_.resize(580, 290);
    preview_.LoadFromFile(SaveBmp("capt_001.BMP", stripes));
    const QImage shown = Shown();
    int blackColumns = 0;
    for (int x = 0; x < 580; ++x) {
        const QRgb pixel = shown.pixel(x, 100);
        ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(0xFF, 0xFF, 0xFF)) << "blended at " << x;
        blackColumns += pixel == qRgb(0, 0, 0) ? 1 : 0;
    }
    // One column of tolerance for rounding where the bands meet.
    EXPECT_NEAR(blackColumns, 290, 1);
    EXPECT_EQ(shown.pixel(0, 100), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(579, 100), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(PreviewImageTest, FailedLoadKeepsThePictureShownBefore)
{
    preview_.LoadFromFile(SaveBmp("capt_001.BMP", Plain(100, 50, 0x0000FF)));
    const QImage before = Shown();
    // Another BMP like the one just loaded, so the .png in its name is what gets it refused. The
    // next load fails because no such file exists.
    const std::string wrong = SaveBmp("capt_002.png", Plain(100, 50, 0x00FF00));
    EXPECT_THROW(preview_.LoadFromFile(wrong), PlatformError);
    EXPECT_THROW(preview_.LoadFromFile(folder_.File("capt_404.jpg")), PlatformError);
    EXPECT_EQ(Shown(), before);
}

TEST_F(PreviewImageTest, JpegIsShownDecoded)
{
    const std::string path = folder_.File("capt_001.JPG");
    FileStream saved(path);
    JpegWriter().Save(Plain(64, 32, 0x2060C0), saved);
    preview_.LoadFromFile(path);
    const QRgb centre = Shown().pixel(290, 165);
    // JPEG is lossy, so each channel may be off by a few steps.
    EXPECT_NEAR(qRed(centre), 0x20, 4);
    EXPECT_NEAR(qGreen(centre), 0x60, 4);
    EXPECT_NEAR(qBlue(centre), 0xC0, 4);
}

TEST_F(PreviewImageTest, UndecodableJpegIsReportedOnceAfterThePaint)
{
    const std::string path = folder_.File("capt_001.JPG");
    WriteBytes(path, {});
    QSignalSpy failures(&preview_, &PreviewImage::pictureFailed);
    // An empty file does not throw here, unlike a missing one: its error comes up when the picture
    // is painted.
    preview_.LoadFromFile(path);

    const QImage first = Shown();
    // The signal waits for the event loop, so a handler that opens a box cannot run in the middle
    // of painting.
    EXPECT_EQ(failures.count(), 0) << "never from inside the paint";
    QCoreApplication::processEvents();
    // A second paint of the same broken picture must not report it again.
    const QImage second = Shown();
    QCoreApplication::processEvents();

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString().toStdString(), "JPEG エラー #" + std::to_string(JERR_INPUT_EMPTY));
    for (const QImage& shown : {first, second}) {
        EXPECT_EQ(shown.pixel(290, 165), qRgb(0xFF, 0xFF, 0xFF));
    }
}

}  // namespace
}  // namespace velmora
