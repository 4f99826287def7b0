/*
 * Holds one line of text and paints it inside a sunken frame, dark above and left, light below and
 * right. Setting a different text schedules a repaint.
 */
#include "widgets/status_panel.h"

#include <QPainter>

namespace velmora {

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {}

void StatusPanel::SetText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    update();
}

void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Two rows stay free above; the -1s leave the last column and row unpainted. At 200 x 20 the
    // frame spans x 0 to 198 and y 2 to 18.
    const QRect panel = rect().adjusted(0, 2, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(panel.topLeft(), panel.topRight());
    painter.drawLine(panel.topLeft(), panel.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(panel.bottomLeft(), panel.bottomRight());
    painter.drawLine(panel.topRight(), panel.bottomRight());
    const QRect textArea = panel.adjusted(3, 1, -3, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    // Text too long for the panel ends in an ellipsis.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text_, Qt::ElideRight, textArea.width()));
}

}  // namespace velmora
