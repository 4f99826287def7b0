#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace velmora {

// The rectangle that holds every output's place in the compositor's layout.
// A place without area (an output not yet told its size) counts for nothing;
// no place at all gives an empty rectangle at the origin.
ScreenRect LayoutOf(const std::vector<ScreenRect>& places);

// Whether the wl_output transform turns the picture a quarter (90, 270 and
// their flipped forms), so that its width runs along the place's height.
bool TurnsSideways(int32_t transform);

// How many of the output's own pixels make one unit of the layout: its
// current mode, turned as the transform turns it, across its place. 1 for an
// output whose mode or place is not yet known.
double OutputScale(const ScreenRect& place, int32_t modeWidth, int32_t modeHeight, int32_t transform);

// One output: its place in the layout and its scale.
struct ScaledPlace {
    ScreenRect place;
    double scale = 1;
};

// The layout as one picture at the greatest output scale, so that the
// sharpest output keeps every pixel and the others are scaled up to it. The
// picture's size is the layout's times the scale, rounded down (a product a
// rounding error puts a hair under a whole number counts as that number).
struct LayoutPicture {
    ScreenRect layout;
    double scale = 1;
    int32_t width = 0;
    int32_t height = 0;
};

LayoutPicture LayoutPictureOf(const std::vector<ScaledPlace>& outputs);

// A rectangle of the layout in the picture's pixels (the picture's top left
// at 0, 0), each edge on the nearest pixel edge, as the compositor puts a
// window's edges on an output's pixels; cut to the picture.
ScreenRect InPicture(const LayoutPicture& picture, const ScreenRect& rect);

// The smallest rectangle that holds every part of the window lying on an
// output; nullopt when no part of it does.
std::optional<ScreenRect> PartOnOutputs(const ScreenRect& window, const std::vector<ScreenRect>& places);

}  // namespace velmora
