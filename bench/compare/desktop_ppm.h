#pragma once

#include <filesystem>

namespace velmora::compare {

// The desktop picture of the PNG benchmark at the size, as a binary PPM file,
// for a Wayland compositor's background. Kept apart from the X11 backdrop,
// whose headers Qt's do not take.
void WriteDesktopPpm(const std::filesystem::path& path, int width, int height);

}  // namespace velmora::compare
