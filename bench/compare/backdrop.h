#pragma once

#include <filesystem>

#include <X11/Xlib.h>

namespace velmora::compare {

// Sets the root window's background to a photo-like picture (smooth shading,
// edges and fine grain, so that JPEG and the palettes do real work) and keeps
// it after this client disconnects.
void ShowPhotoBackdrop(Display* display);
// The same picture at the size as a binary PPM file, for a Wayland
// compositor's background.
void WritePhotoPpm(const std::filesystem::path& path, int width, int height);

}  // namespace velmora::compare
