/*
 * Checks that ClipboardImage() turns a capture into a QImage of the matching format, size, colour
 * table and pixels. The pixels are compared with what the capture itself gives through
 * ReadRowRgb(), so colours lost to a lower depth are lost on both sides and the comparison can be
 * exact.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "capture/clipboard_image.h"
#include "capture_fixture.h"

namespace velmora {
namespace {

TEST(ClipboardImage, HoldsTheCaptureAtItsDepthTopRowFirst)
{
    const struct {
        ColourDepth depth;
        QImage::Format format;
        int colourCount;
    } cases[] = {
        {ColourDepth::Bits24, QImage::Format_BGR888, 0},
        {ColourDepth::Bits16, QImage::Format_RGB16, 0},
        {ColourDepth::Bits8, QImage::Format_Indexed8, 256},
        {ColourDepth::Bits4, QImage::Format_Indexed8, 16},
    };
    // An odd width, so that a 4-bit row ends in half a byte; every pixel different.
    const auto colour = [](int32_t x, int32_t y) { return kSixteenColours[(y * 5 + x) % 16] ^ static_cast<uint32_t>(y * 0x10); };
    for (const auto& c : cases) {
        const CaptureBitmap capture = MakeCapture(c.depth, 5, 3, colour);
        const QImage image = ClipboardImage(capture);
        // Stops here on a wrong size, since the loops below read pixels up to (4, 2).
        ASSERT_EQ(image.size(), QSize(5, 3));
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.colorCount(), c.colourCount);
        std::vector<uint8_t> rgb(15);
        for (int32_t y = 0; y < 3; ++y) {
            capture.ReadRowRgb(y, rgb);
            for (int32_t x = 0; x < 5; ++x) {
                const uint8_t* expected = &rgb[static_cast<size_t>(x) * 3];
                // pixel() looks an indexed colour up in the table, so this checks the table and
                // the indices together.
                EXPECT_EQ(image.pixel(x, y), qRgb(expected[0], expected[1], expected[2]))
                    << "depth " << BitsPerPixel(c.depth) << " at " << x << "," << y;
            }
        }
    }
}

TEST(ClipboardImage, EmptyCaptureGivesNoImage)
{
    CaptureBitmap empty;
    empty.SetPixelFormat(ColourDepth::Bits8);
    // The width is left unset: a height alone makes no picture.
    empty.SetHeight(10);
    EXPECT_TRUE(ClipboardImage(empty).isNull());
}

}  // namespace
}  // namespace velmora
