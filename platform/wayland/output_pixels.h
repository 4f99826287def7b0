#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/wayland/output_layout.h"

namespace velmora {

// One output's picture as the compositor copied it: the output's own pixels,
// before its transform.
struct OutputPicture {
    const uint8_t* pixels = nullptr;
    uint32_t format = 0;  // a wl_shm format
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    bool upsideDown = false;
    int32_t transform = 0;  // a wl_output transform
};

// x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct AffineMap {
    double xx = 1;
    double xy = 0;
    double x0 = 0;
    double yx = 0;
    double yy = 1;
    double y0 = 0;
};

// Where an output's picture goes in the layout's picture.
struct OutputPlacement {
    // The layout picture's pixels it covers, whole or in part.
    ScreenRect area;
    // Whether its edges lie on the picture's pixel edges, so that it fills
    // every pixel of the area wholly.
    bool wholePixels = false;
    // The point of the output's picture shown at each point of the area,
    // counted from the area's top left (pixel centres at halves).
    AffineMap fromArea;
};

// Why the picture's pixel format cannot be read; nullopt when it can.
std::optional<std::string> UnreadableFormat(uint32_t format);

// Whether the output's picture is already the whole layout picture, pixel
// for pixel and word for word: the place is the layout, the picture upright
// at the layout picture's size, its words XRGB or ARGB.
bool IsLayoutPicture(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout);

// The output's picture turned and mirrored as its transform says, upside
// down when the compositor says so, and scaled from its own size to its
// place in the layout times the layout picture's scale.
OutputPlacement PlacementOf(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout);

// Draws the output's picture at its place in the layout's picture (`layout`'s
// width times height ARGB words, premultiplied, transparent black where no
// output is), an output scaled up by bilinear filtering. Where another
// output's place overlaps it or its edges fall inside pixels, it is blended
// over what is drawn there; otherwise it replaces it. Throws PlatformError
// for a format UnreadableFormat refuses.
void PlaceOutputPicture(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout,
                        bool overlapsAnother, std::vector<uint32_t>& words);

}  // namespace velmora
