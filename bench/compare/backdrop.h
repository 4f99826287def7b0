#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include <X11/Xlib.h>

namespace velmora::compare {

// Sets the root window's background to a photo-like picture (smooth shading,
// edges and fine grain, so that JPEG and the palettes do real work) and keeps
// it after this client disconnects.
void ShowPhotoBackdrop(Display* display);
// The same picture at the size as a binary PPM file, for a Wayland
// compositor's background.
void WritePhotoPpm(const std::filesystem::path& path, int width, int height);

// Hands each pixel (x, y, 0xRRGGBB) of a picture, row by row, to its argument.
using PixelSource = std::function<void(const std::function<void(int, int, uint32_t)>&)>;
// The picture at the size as a binary PPM file.
void WritePpm(const std::filesystem::path& path, int width, int height, const PixelSource& draw);

}  // namespace velmora::compare
