#pragma once

#include <X11/Xlib.h>

namespace velmora::compare {

// Sets the root window's background to a photo-like picture (smooth shading,
// edges and fine grain, so that JPEG and the palettes do real work) and keeps
// it after this client disconnects.
void ShowPhotoBackdrop(Display* display);

}  // namespace velmora::compare
