/*
 * Paints a push button in layers: the style draws the empty face, then glyph and caption are
 * placed by hand as one centred block, and the focus frame comes last. The glyph is drawn from the
 * stored value, not from the button's icon.
 */
#include "widgets/bit_button.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace velmora {

namespace {

constexpr int GlyphSpacing = 4;

}  // namespace

BitButton::BitButton(const QString& caption, std::optional<Glyph> glyph, QWidget* parent)
    : QPushButton(caption, parent), glyph_(glyph)
{
    if (glyph_) {
        SetGlyph(*this, *glyph_);
    }
}

void BitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the bevel is asked of the style; drawing the whole button would add a second label.
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QString caption = text();
    // The ampersand marks the mnemonic and takes no width: "&Open" is measured as "Open".
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(QString(caption).remove('&'));
    const int glyphWidth = glyph_ ? GlyphSize : 0;
    const int gap = glyph_ && !caption.isEmpty() ? GlyphSpacing : 0;
    const int contentWidth = glyphWidth + gap + textWidth;
    // A pressed button shows its face one pixel down and to the right.
    const int shift = isDown() || isChecked() ? 1 : 0;
    // With width 75, a glyph and 30 pixels of text, the content is 16 + 4 + 30 = 50 wide and
    // starts at 12, or at 13 when pressed.
    int left = (width() - contentWidth) / 2 + shift;
    if (glyph_) {
        painter.drawPixmap(left, (height() - GlyphSize) / 2 + shift, GlyphPixmap(*glyph_, !isEnabled()));
        left += glyphWidth + gap;
    }
    if (!caption.isEmpty()) {
        // Reaches at least to the button's right edge, and further if the text is wider.
        const QRect textArea(left, shift, std::max(textWidth, width() - left), height());
        style()->drawItemText(&painter, textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), caption, QPalette::ButtonText);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace velmora
