/*
 * Sizes labels to their texts, either growing one in place or stacking several around a block of
 * controls. The stacking is a single pass that carries the next free row downwards, so the order
 * of the labels matters; with no labels it gives 0.
 */
#include "app/label_fit.h"

#include <algorithm>

#include <QLabel>

namespace velmora {

namespace {

// Between one label and the next, and between a label and the controls.
constexpr int LabelSpacing = 2;
constexpr int ControlsGap = 4;

QSize OneLineSize(QLabel& label)
{
    // Clears the wrapping an earlier layout may have set, which would change the size hint.
    label.setWordWrap(false);
    return label.sizeHint();
}

QSize WrappedSize(QLabel& label, int width)
{
    label.setWordWrap(true);
    return {width, label.heightForWidth(width)};
}

}  // namespace

void FitHeightToText(QLabel& label)
{
    label.resize(label.width(), std::max(label.height(), label.sizeHint().height()));
}

int StackLabels(std::span<const StackedLabel> labels, const QRect& controls)
{
    const int controlsBottom = controls.y() + controls.height();
    const int controlsRight = controls.x() + controls.width();
    int nextTop = 0;
    int bottom = 0;
    for (const auto& [label, top] : labels) {
        int y = std::max(top, nextTop);
        QSize size = OneLineSize(*label);
        // With controls at x = 100, a label at 8 that is 90 wide needs 8 + 90 + 4 = 102 and moves
        // below them.
        if (y < controlsBottom && label->x() + size.width() + ControlsGap > controls.x()) {
            y = controlsBottom + LabelSpacing;
        }
        if (y >= controlsBottom && label->x() + size.width() > controlsRight) {
            size = WrappedSize(*label, controlsRight - label->x());
        }
        label->setGeometry(label->x(), y, size.width(), size.height());
        bottom = y + size.height();
        // Once a label has gone below the controls, this keeps the later ones below as well.
        nextTop = bottom + LabelSpacing;
    }
    return bottom;
}

}  // namespace velmora
