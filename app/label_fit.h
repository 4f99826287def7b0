#pragma once

#include <span>

class QLabel;
class QRect;

namespace velmora {

// Grows the label to the height of its text's lines, so that the font's
// ascent and descent both lie inside it; its place and width stay.
void FitHeightToText(QLabel& label);

struct StackedLabel {
    QLabel* label;
    // The label's own top; lower only where the labels above need the room.
    int top;
};

// Lays the labels out, in order, down the left of a panel whose other
// controls fill `controls` (the panel's coordinates), each a little below the
// one above and as tall as its lines. A label whose text fits on one line
// left of the controls may stay beside them, as wide as its text; any other
// goes below them, where it may be as wide as they reach, its text wrapped
// where it is wider still. Gives the first row below the lowest label.
int StackLabels(std::span<const StackedLabel> labels, const QRect& controls);

}  // namespace velmora
