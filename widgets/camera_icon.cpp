#include "widgets/camera_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/system_colour.h"

namespace velmora {

QImage CameraIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The small sizes keep the crisp pixel look of the 32 x 32 original.
    painter.setRenderHint(QPainter::Antialiasing, size > 32);
    painter.scale(size / 32.0, size / 32.0);

    // Drawn in colours of the system palette, as the 16-colour original.
    using enum SystemColour;
    painter.setPen(QPen(QColorOf(Black), 1.0));
    // Viewfinder hump and shutter release on top of the body.
    painter.setBrush(QColorOf(Grey));
    painter.drawRect(QRectF(10.5, 5.5, 10, 4));
    painter.setBrush(QColorOf(Red));
    painter.drawRect(QRectF(23.5, 6.5, 4, 3));
    // The body with a light top edge.
    painter.setBrush(QColorOf(Silver));
    painter.drawRoundedRect(QRectF(1.5, 9.5, 29, 18), 2, 2);
    painter.setPen(QPen(QColorOf(White), 1.0));
    painter.drawLine(QPointF(3, 11), QPointF(29, 11));
    // The flash window.
    painter.setPen(QPen(QColorOf(Black), 1.0));
    painter.setBrush(QColorOf(Yellow));
    painter.drawRect(QRectF(3.5, 12.5, 5, 3));
    // The lens: rings from the barrel to the glass, with a highlight.
    painter.setBrush(QColorOf(Grey));
    painter.drawEllipse(QPointF(17, 18.5), 8, 8);
    painter.setBrush(QColorOf(Navy));
    painter.drawEllipse(QPointF(17, 18.5), 5.5, 5.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColorOf(Blue));
    painter.drawEllipse(QPointF(17, 18.5), 3.5, 3.5);
    painter.setBrush(QColorOf(Aqua));
    painter.drawEllipse(QPointF(15.5, 17), 1.5, 1.5);
    painter.end();
    return image;
}

}  // namespace velmora
