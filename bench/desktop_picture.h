#pragma once

#include <QImage>

namespace velmora::bench {

// A desktop as users capture it, at the size: a shaded wallpaper under
// overlapping windows of real Qt widgets (text views of Japanese and English
// prose, file lists, tables, forms, buttons) drawn with the system's fonts
// and the Fusion style, each under a title bar. Screen pictures of this kind
// are what PNG is chosen for: large flat areas, sharp edges and antialiased
// text. Starts a QApplication on the offscreen platform for the drawing when
// none runs. Format_RGB32, so that its bits are the words of a screen image.
QImage DesktopPicture(int width, int height);

}  // namespace velmora::bench
