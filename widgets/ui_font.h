#pragma once

#include <QFont>

namespace velmora {

// The forms' font: the designed Japanese proportional gothic at the given pixel
// height, or the closest installed face that has Japanese glyphs.
QFont UiFont(int pixelSize = 12);

}  // namespace velmora
