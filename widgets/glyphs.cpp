/*
 * Draws the 16 x 16 glyphs as vector shapes and hands them out as pixmaps, icons or a button's
 * icon. A single painter class holds the drawings; its greyed flag changes only the colours, so
 * both versions share one geometry. The greyed pixmap runs the same drawing twice, once as a white
 * highlight and once in grey above it.
 */
#include "widgets/glyphs.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "widgets/system_colour.h"

namespace velmora {

namespace {

// Draws one glyph in colours of the system palette; every colour goes through
// `Ink` or `Fill` so that the same drawing gives the coloured and the greyed image.
class GlyphPainter {
public:
    GlyphPainter(QPainter& painter, bool greyed) : painter_(painter), greyed_(greyed) {}

    void Paint(Glyph glyph)
    {
        switch (glyph) {
        case Glyph::OpenFolder:
        case Glyph::FolderOpened:
            PaintFolder(true);
            break;
        case Glyph::FolderClosed:
            PaintFolder(false);
            break;
        case Glyph::First:
            PaintFirst();
            break;
        case Glyph::Close:
            PaintDoor();
            break;
        case Glyph::Ok:
            PaintCheck();
            break;
        case Glyph::Cancel:
            PaintCross();
            break;
        }
    }

private:
    using enum SystemColour;

    // Greyed, every ink becomes the same grey, whatever colour was asked for.
    QColor Ink(SystemColour colour) const { return QColorOf(greyed_ ? Grey : colour); }
    // Greyed, areas become transparent and only the outlines remain. Shapes that must stay solid
    // when greyed therefore use Ink for their brush.
    QColor Fill(SystemColour colour) const { return greyed_ ? QColor(Qt::transparent) : QColorOf(colour); }

    void Polygon(const QPolygonF& shape, SystemColour fill, SystemColour outline)
    {
        painter_.setBrush(Fill(fill));
        painter_.setPen(QPen(Ink(outline), 1.0));
        painter_.drawPolygon(shape);
    }

    void PaintFolder(bool opened)
    {
        // Corners lie on half pixels so that a pen one pixel wide, centred on a straight edge,
        // covers exactly one row or column instead of blurring over two.
        const QPolygonF back({{1.5, 3.5}, {6.5, 3.5}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}});
        Polygon(back, Olive, Black);
        if (opened) {
            // Drawn over the back and slanted to the right, so the upper part of the back stays
            // visible behind it.
            const QPolygonF lid({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
            Polygon(lid, Yellow, Black);
        } else {
            // Ink rather than Fill, so this line is still there, in grey, when greyed.
            painter_.setPen(QPen(Ink(Yellow), 1.0));
            painter_.drawLine(QPointF(2.5, 6.5), QPointF(12.5, 6.5));
        }
    }

    void PaintFirst()
    {
        // Without outlines, whole coordinates fill whole pixels: the bar covers columns 2 and 3,
        // and the first triangle's tip touches it at x = 4.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Ink(Black));
        painter_.drawRect(QRectF(2, 3, 2, 10));
        painter_.drawPolygon(QPolygonF({{4, 8}, {9, 3}, {9, 13}}));
        painter_.drawPolygon(QPolygonF({{9, 8}, {14, 3}, {14, 13}}));
    }

    void PaintDoor()
    {
        // The frame, the door swung open towards the viewer, and its knob.
        painter_.setBrush(Fill(White));
        painter_.setPen(QPen(Ink(Black), 1.0));
        painter_.drawRect(QRectF(5.5, 1.5, 8, 13));
        // The door shares its left edge, x = 5.5, with the frame and reaches one pixel below it.
        Polygon(QPolygonF({{5.5, 1.5}, {10.5, 3.5}, {10.5, 15.5}, {5.5, 14.5}}), Maroon, Black);
        painter_.setPen(Qt::NoPen);
        // A solid shape without an outline; with Fill it would vanish when greyed.
        painter_.setBrush(Ink(Yellow));
        painter_.drawRect(QRectF(8, 8, 2, 2));
        // An arrow leaving through the door.
        painter_.setBrush(Ink(Green));
        painter_.drawPolygon(QPolygonF({{0, 7}, {3, 7}, {3, 5}, {6, 8}, {3, 11}, {3, 9}, {0, 9}}));
    }

    void PaintCheck()
    {
        QPen pen(Ink(Green), 2.5);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
        // A brush would fill the open path as if its ends were joined.
        painter_.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.0, 12.0);
        tick.lineTo(13.5, 3.5);
        painter_.drawPath(tick);
    }

    void PaintCross()
    {
        QPen pen(Ink(Red), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter_.setPen(pen);
        painter_.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter_.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }

    QPainter& painter_;
    bool greyed_;
};

}  // namespace

// Starts from a transparent image, so that whatever lies below the glyph shows around it.
QPixmap GlyphPixmap(Glyph glyph, bool greyed)
{
    QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (greyed) {
        // The embossed look: a white copy one pixel down and right under the grey one.
        painter.save();
        // Shifts the highlight by one pixel; what it had in the last row or column falls outside
        // the image and is lost.
        painter.translate(1, 1);
        QImage highlight(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
        highlight.fill(Qt::transparent);
        {
            // The inner block ends this painter before its image is drawn into the other one.
            QPainter shape(&highlight);
            shape.setRenderHint(QPainter::Antialiasing);
            GlyphPainter(shape, true).Paint(glyph);
            // This mode keeps the alpha already in the image and takes the colour from the fill,
            // so the grey drawing turns white with its smoothed edges intact. On the default mode
            // the fill would cover the whole square.
            shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shape.fillRect(highlight.rect(), QColorOf(SystemColour::White));
        }
        painter.drawImage(0, 0, highlight);
        painter.restore();
    }
    // Comes after the highlight, so grey wins wherever the two overlap.
    GlyphPainter(painter, greyed).Paint(glyph);
    painter.end();
    return QPixmap::fromImage(image);
}


QIcon GlyphIcon(Glyph glyph)
{
    QIcon icon;
    icon.addPixmap(GlyphPixmap(glyph, false), QIcon::Normal);
    // Qt picks this image by itself when the button or menu item is disabled.
    icon.addPixmap(GlyphPixmap(glyph, true), QIcon::Disabled);
    return icon;
}

void SetGlyph(QAbstractButton& button, Glyph glyph)
{
    button.setIcon(GlyphIcon(glyph));
    // Otherwise the style's own icon size would apply, which need not be 16.
    button.setIconSize(QSize(GlyphSize, GlyphSize));
}

}  // namespace velmora
