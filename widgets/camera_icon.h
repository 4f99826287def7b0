#pragma once

#include <QImage>

namespace velmora {

// The program's icon, a camera in the 16 colours of the system palette, drawn
// on a 32 x 32 grid and scaled to `size` pixels square; transparent around it.
QImage CameraIcon(int size = 32);

}  // namespace velmora
