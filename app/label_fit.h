#pragma once

class QLabel;
class QRect;

namespace velmora {

// Grows the label to the height of its text's lines, so that the font's
// ascent and descent both lie inside it; its place and width stay.
void FitHeightToText(QLabel& label);

}  // namespace velmora
