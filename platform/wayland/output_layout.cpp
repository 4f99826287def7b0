/*
 * Computes the geometry between the desktop's layout coordinates and the pixels of one picture
 * covering all outputs. LayoutPictureOf() fixes the picture's size and scale from the outputs, and
 * InPicture() then maps rectangles into it. Rectangles without area are left out of the unions
 * throughout.
 */
#include "platform/wayland/output_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Below the precision of any layout's coordinates, above a double's rounding.
constexpr double kWholeNumberSlack = 1e-6;

bool HasArea(const ScreenRect& rect)
{
    return rect.Width() > 0 && rect.Height() > 0;
}

// 1919.9999999 gives 1920, as rounding errors must not cost a pixel, while 1919.5 gives 1919.
int32_t RoundedDown(double value)
{
    return static_cast<int32_t>(std::floor(value + kWholeNumberSlack));
}

}  // namespace

ScreenRect LayoutOf(const std::vector<ScreenRect>& places)
{
    std::optional<ScreenRect> layout;
    for (const ScreenRect& place : places) {
        if (HasArea(place)) {
            layout = layout ? Union(*layout, place) : place;
        }
    }
    return layout.value_or(ScreenRect{});
}

bool TurnsSideways(int32_t transform)
{
    // WL_OUTPUT_TRANSFORM_90's bit, set in 90, 270, flipped-90 and flipped-270.
    return (transform & 1) != 0;
}

double OutputScale(const ScreenRect& place, int32_t modeWidth, int32_t modeHeight, int32_t transform)
{
    // A 3840x2160 mode turned by 90 degrees is 2160 pixels across; on a place 1080 wide the scale
    // is 2.
    const int32_t across = TurnsSideways(transform) ? modeHeight : modeWidth;
    if (across <= 0 || place.Width() <= 0) {
        return 1;
    }
    return static_cast<double>(across) / place.Width();
}

LayoutPicture LayoutPictureOf(const std::vector<ScaledPlace>& outputs)
{
    LayoutPicture picture;
    std::vector<ScreenRect> places;
    for (const ScaledPlace& output : outputs) {
        places.push_back(output.place);
        if (HasArea(output.place)) {
            // The largest scale counts, so the densest output loses no detail. Outputs 1920 wide
            // at 1 and 1280 wide at 1.5, side by side, give 3200 * 1.5 = 4800 pixels.
            picture.scale = std::max(picture.scale, output.scale);
        }
    }
    picture.layout = LayoutOf(places);
    picture.width = RoundedDown(picture.layout.Width() * picture.scale);
    picture.height = RoundedDown(picture.layout.Height() * picture.scale);
    return picture;
}

ScreenRect InPicture(const LayoutPicture& picture, const ScreenRect& rect)
{
    // Edges are rounded one by one, so rectangles that touch in the layout still touch in the
    // picture. Rounding can pass the rounded-down size: 1001 * 1.5 = 1501.5 becomes 1502, and the
    // clamp brings it back to 1501.
    const auto x = [&](int32_t value) {
        return std::clamp(static_cast<int32_t>(std::lround((value - picture.layout.left) * picture.scale)), 0,
                          picture.width);
    };
    const auto y = [&](int32_t value) {
        return std::clamp(static_cast<int32_t>(std::lround((value - picture.layout.top) * picture.scale)), 0,
                          picture.height);
    };
    return {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

std::optional<ScreenRect> PartOnOutputs(const ScreenRect& window, const std::vector<ScreenRect>& places)
{
    // Stays empty when the window lies on no output, which callers must tell apart from a
    // rectangle.
    std::optional<ScreenRect> part;
    for (const ScreenRect& place : places) {
        if (const ScreenRect on = Intersection(window, place); HasArea(on)) {
            part = part ? Union(*part, on) : on;
        }
    }
    return part;
}

}  // namespace velmora
