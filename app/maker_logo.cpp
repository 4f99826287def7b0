/*
 * Paints a gradient, two sails, a line and a name into a new in-memory image on each call; drawing
 * the text needs a running QGuiApplication.
 */
#include "app/maker_logo.h"

#include <QLinearGradient>
#include <QPainter>

#include "widgets/ui_font.h"

namespace velmora {

QImage MakerLogo()
{
    QImage logo(122, 35, QImage::Format_RGB888);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 35);
    sky.setColorAt(0, QColor(0, 64, 128));
    sky.setColorAt(1, QColor(0, 128, 128));
    // A new QImage starts with uninitialised pixels, so this fill must cover all of it before the
    // shapes.
    painter.fillRect(logo.rect(), sky);
    // A sail over a wave, then the name.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(QPolygonF({{8, 28}, {22, 5}, {22, 28}}));
    painter.setBrush(QColor(255, 204, 0));
    painter.drawPolygon(QPolygonF({{24, 28}, {24, 10}, {33, 28}}));
    painter.setPen(QPen(QColor(255, 255, 255), 2));
    painter.drawLine(QPointF(5, 31), QPointF(36, 31));
    QFont font = UiFont(19);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QRect(40, 0, 80, 35), Qt::AlignVCenter | Qt::AlignLeft, "Halvane");
    // The painter lets go of the image before it is returned.
    painter.end();
    return logo;
}

}  // namespace velmora
