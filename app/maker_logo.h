#pragma once

#include <QImage>

namespace velmora {

// The maker's logo, 122 x 35 pixels in 24-bit colour.
QImage MakerLogo();

}  // namespace velmora
