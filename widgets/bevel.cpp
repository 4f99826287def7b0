/*
 * Paints sunken and raised edges from two palette colours, Light and Dark, which trade sides to
 * turn a raised edge into a lowered one. The panel draws its outer ring first, passes the
 * rectangle left inside to the inner ring, and fills what remains if a colour has been set.
 */
#include "widgets/bevel.h"

#include <QPainter>

namespace velmora {

Bevel::Bevel(QWidget* parent) : QWidget(parent) {}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

BevelPanel::BevelPanel(BevelCut outer, BevelCut inner, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner)
{
}

void BevelPanel::SetColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

namespace {

// One ring of a bevel; returns the rectangle inside it.
QRect DrawCut(QPainter& painter, const QPalette& palette, BevelCut cut, QRect frame)
{
    if (cut == BevelCut::None) {
        return frame;
    }
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = cut == BevelCut::Raised ? light : dark;
    const QColor bottomRight = cut == BevelCut::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    // Drawn second, so the top right and bottom left corners, which both pairs of lines share,
    // take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
    // A 100 x 50 frame at (0, 0) leaves 98 x 48 at (1, 1).
    return frame.adjusted(1, 1, -1, -1);
}

}  // namespace

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect inside = DrawCut(painter, palette(), outer_, rect());
    inside = DrawCut(painter, palette(), inner_, inside);
    // A colour never set is invalid, and the background then shows through.
    if (colour_.isValid()) {
        painter.fillRect(inside, colour_);
    }
}

}  // namespace velmora
