#include "platform/qt/camera_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

QImage CameraIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The small sizes keep the crisp pixel look of the 32 x 32 original.
    painter.setRenderHint(QPainter::Antialiasing, size > 32);
    painter.scale(size / 32.0, size / 32.0);

    const QColor black(0, 0, 0);
    const QColor darkGrey(128, 128, 128);
    const QColor lightGrey(192, 192, 192);
    const QColor white(255, 255, 255);
    const QColor navy(0, 0, 128);
    const QColor blue(0, 0, 255);
    const QColor cyan(0, 255, 255);
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);

    painter.setPen(QPen(black, 1.0));
    // Viewfinder hump and shutter release on top of the body.
    painter.setBrush(darkGrey);
    painter.drawRect(QRectF(10.5, 5.5, 10, 4));
    painter.setBrush(red);
    painter.drawRect(QRectF(23.5, 6.5, 4, 3));
    // The body with a light top edge.
    painter.setBrush(lightGrey);
    painter.drawRoundedRect(QRectF(1.5, 9.5, 29, 18), 2, 2);
    painter.setPen(QPen(white, 1.0));
    painter.drawLine(QPointF(3, 11), QPointF(29, 11));
    // The flash window.
    painter.setPen(QPen(black, 1.0));
    painter.setBrush(yellow);
    painter.drawRect(QRectF(3.5, 12.5, 5, 3));
    // The lens: rings from the barrel to the glass, with a highlight.
    painter.setBrush(darkGrey);
    painter.drawEllipse(QPointF(17, 18.5), 8, 8);
    painter.setBrush(navy);
    painter.drawEllipse(QPointF(17, 18.5), 5.5, 5.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(QPointF(17, 18.5), 3.5, 3.5);
    painter.setBrush(cyan);
    painter.drawEllipse(QPointF(15.5, 17), 1.5, 1.5);
    painter.end();
    return image;
}

}  // namespace velmora
