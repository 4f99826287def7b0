#pragma once

#include <cstdint>

namespace velmora {

struct PreviewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const PreviewRect&) const = default;
};

// Where a picture of pictureWidth x pictureHeight goes in a preview area of
// areaWidth x areaHeight: stretched as far as the area allows with its
// proportions kept, centred. A picture without width or height gets the whole
// area.
PreviewRect PlacePreview(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth, int32_t areaHeight);

}  // namespace velmora
