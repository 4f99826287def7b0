#pragma once

#include <QColor>
#include <QImage>

namespace velmora::test_support {

// The fake portal's picture of the screen: every pixel a colour of its own place.
inline QImage FakePortalPicture()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) >> 2 & 0xFF));
        }
    }
    return picture;
}

}  // namespace velmora::test_support
