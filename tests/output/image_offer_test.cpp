/*
 * Checks that ImageOffer encodes one picture into each requested type without loss, gives the same
 * bytes when asked again, and gives nothing for a type it does not offer.
 */
#include "platform/clipboard/image_offer.h"

#include <QImage>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QImage Pattern()
{
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The largest values are 216, 200 and 200, so no channel wraps and neighbouring pixels
            // differ.
            image.setPixel(x, y, qRgb(x * 36, y * 50, (x + y) * 20));
        }
    }
    return image;
}

TEST(ImageOfferTest, EachLosslessTypeIsThePictureItselfAndQtsOwnTypeIsPng)
{
    ImageOffer offer(Pattern());
    for (const char* type : {"application/x-qt-image", "image/png", "image/bmp", "image/ppm"}) {
        SCOPED_TRACE(type);
        const QByteArray bytes = offer.Encoded(type);
        // A decoder may choose another pixel format, so both sides are compared as RGB32.
        EXPECT_TRUE(QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32) == Pattern());
        EXPECT_EQ(offer.Encoded(type), bytes) << "the same bytes for the next paste";
    }
    EXPECT_TRUE(offer.Encoded("application/x-qt-image").startsWith("\x89PNG"));
    EXPECT_TRUE(offer.Encoded("text/plain").isEmpty()) << "a type not offered gets nothing";
}

}  // namespace
}  // namespace velmora
