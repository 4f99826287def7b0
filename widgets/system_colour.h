/*
 * Converts a system palette entry to an opaque Qt colour.
 */
#pragma once

#include <QColor>

#include "platform/system_palette.h"

namespace velmora {

inline QColor QColorOf(SystemColour colour)
{
    return QColor(QRgb{RgbOf(colour)});
}

}  // namespace velmora
