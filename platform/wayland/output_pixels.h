#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace velmora {

// One output's picture as the compositor copied it.
struct OutputPicture {
    const uint8_t* pixels = nullptr;
    uint32_t format = 0;  // a wl_shm format
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    bool upsideDown = false;
};

// Why the picture's pixel format cannot be read; nullopt when it can.
std::optional<std::string> UnreadableFormat(uint32_t format);

// Puts the picture at its place in the layout's XRGB words (`layout` wide and
// high as `layoutArea`). A picture larger or smaller than its place (a scaled
// output) is sampled down or up to the place's size, as the windows' rectangles
// are told in the layout's units. Throws PlatformError for a turned output,
// whose picture lies crosswise to its place.
void PlaceOutputPicture(const OutputPicture& picture, const ScreenRect& place, const ScreenRect& layoutArea,
                        std::vector<uint32_t>& layout);

}  // namespace velmora
