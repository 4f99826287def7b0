/*
 * Draws one output's copied pixels into the layout's picture through pixman. PlacementOf chains
 * affine maps from the output's pixels to the layout picture's, finds the pixels covered from the
 * mapped corners, and returns the inverse map. PlaceOutputPicture passes that inverse to pixman,
 * which looks up a source point for each pixel it draws. The caller owns both pixel buffers; no
 * state is kept between calls.
 */
#include "platform/wayland/output_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include <pixman.h>
#include <wayland-client-protocol.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// DRM fourcc codes that wl_shm uses beside its own two.
constexpr uint32_t kXbgr8888 = 0x34324258;
constexpr uint32_t kAbgr8888 = 0x34324241;

// pixman's coordinates: 16 bits of fraction.
constexpr double kFixedOne = 65536;

// wl_shm's formats are little-endian words, as pixman's are on the machines
// Velmora is built for.
std::optional<pixman_format_code_t> PixmanFormat(uint32_t format)
{
    // The x8 formats make pixman take each pixel as opaque whatever its fourth byte holds; the a8
    // ones use that byte as alpha when blending.
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
        return PIXMAN_x8r8g8b8;
    case WL_SHM_FORMAT_ARGB8888:
        return PIXMAN_a8r8g8b8;
    case kXbgr8888:
        return PIXMAN_x8b8g8r8;
    case kAbgr8888:
        return PIXMAN_a8b8g8r8;
    default:
        return std::nullopt;
    }
}

// `first`, then `second`.
AffineMap Then(const AffineMap& first, const AffineMap& second)
{
    // The matrix product second times first, so first's shift also passes through second's linear
    // part: a shift by 3, then a scaling by 2, gives x0 = 2 * 3 + 0 = 6.
    return {second.xx * first.xx + second.xy * first.yx, second.xx * first.xy + second.xy * first.yy,
            second.xx * first.x0 + second.xy * first.y0 + second.x0, second.yx * first.xx + second.yy * first.yx,
            second.yx * first.xy + second.yy * first.yy, second.yx * first.x0 + second.yy * first.y0 + second.y0};
}

AffineMap Inverse(const AffineMap& map)
{
    // Must not be zero, which a map that flattens the picture to no width or height would give.
    const double determinant = map.xx * map.yy - map.xy * map.yx;
    const AffineMap linear{map.yy / determinant, -map.xy / determinant, 0, -map.yx / determinant,
                           map.xx / determinant, 0};
    // The shift is undone before the linear part, the reverse of the order in which the map
    // applies them.
    return Then({1, 0, -map.x0, 0, 1, -map.y0}, linear);
}

// From a point of the output's own picture (width by height) to the same
// point of what it shows upright: the output's picture turned clockwise by
// the transform's angle, then mirrored left to right for the flipped ones.
AffineMap Upright(int32_t transform, double width, double height)
{
    switch (transform) {
    case WL_OUTPUT_TRANSFORM_90:
        // For a 1920 by 1080 picture, (0, 0) goes to (1080, 0) and (0, 1080) to (0, 0): the
        // upright picture is 1080 wide and 1920 high.
        return {0, -1, height, 1, 0, 0};
    case WL_OUTPUT_TRANSFORM_180:
        return {-1, 0, width, 0, -1, height};
    case WL_OUTPUT_TRANSFORM_270:
        return {0, 1, 0, -1, 0, width};
    case WL_OUTPUT_TRANSFORM_FLIPPED:
        return {-1, 0, width, 0, 1, 0};
    case WL_OUTPUT_TRANSFORM_FLIPPED_90:
        return {0, 1, 0, 1, 0, 0};
    case WL_OUTPUT_TRANSFORM_FLIPPED_180:
        return {1, 0, 0, 0, -1, height};
    case WL_OUTPUT_TRANSFORM_FLIPPED_270:
        return {0, -1, height, -1, 0, width};
    default:
        return {};
    }
}

// To pixman's precision, which decides where the edges fall.
double Fixed(double value)
{
    // A corner computed as 1919.9999999 becomes 1920, so that rounding errors neither widen the
    // area by a pixel nor clear wholePixels.
    return std::round(value * kFixedOne) / kFixedOne;
}

struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

}  // namespace

std::optional<std::string> UnreadableFormat(uint32_t format)
{
    if (PixmanFormat(format)) {
        return std::nullopt;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", format);
    return std::string("画面の画素形式 ") + hex + " には対応していません";
}

bool IsLayoutPicture(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout)
{
    return (picture.format == WL_SHM_FORMAT_XRGB8888 || picture.format == WL_SHM_FORMAT_ARGB8888) &&
           picture.transform == WL_OUTPUT_TRANSFORM_NORMAL && !picture.upsideDown && place == layout.layout &&
           picture.width == layout.width && picture.height == layout.height;
}

OutputPlacement PlacementOf(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout)
{
    const double width = picture.width;
    const double height = picture.height;
    AffineMap upright = Upright(picture.transform, width, height);
    if (picture.upsideDown) {
        // Flipped in the output's own rows, before the transform: after a quarter turn the same
        // flip would mirror the wrong axis.
        upright = Then({1, 0, 0, 0, -1, height}, upright);
    }
    const bool sideways = TurnsSideways(picture.transform);
    // After a quarter turn the upright picture is `height` wide, so the divisors swap. Subtracting
    // the layout's corner puts its top left at 0, 0 even where places have negative coordinates.
    const AffineMap toLayout{place.Width() * layout.scale / (sideways ? height : width), 0,
                             (place.left - layout.layout.left) * layout.scale, 0,
                             place.Height() * layout.scale / (sideways ? width : height),
                             (place.top - layout.layout.top) * layout.scale};
    const AffineMap toPicture = Then(upright, toLayout);

    double left = HUGE_VAL;
    double top = HUGE_VAL;
    double right = -HUGE_VAL;
    double bottom = -HUGE_VAL;
    // A turn or mirroring changes which corner ends up leftmost or topmost, so all four are mapped
    // and the extremes taken.
    const std::pair<double, double> corners[] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
    for (const auto& [x, y] : corners) {
        const double px = Fixed(toPicture.xx * x + toPicture.xy * y + toPicture.x0);
        const double py = Fixed(toPicture.yx * x + toPicture.yy * y + toPicture.y0);
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px);
        bottom = std::max(bottom, py);
    }
    OutputPlacement placement;
    // Rounded outwards to include partly covered pixels: edges at 100.5 and 200.25 give an area
    // from 100 to 201.
    placement.area = {static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
                      static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))};
    placement.wholePixels = left == std::floor(left) && top == std::floor(top) && right == std::floor(right) &&
                            bottom == std::floor(bottom);
    // From the area's own coordinates to the layout picture's, then back through the inverse to
    // the output's pixels.
    placement.fromArea = Then({1, 0, static_cast<double>(placement.area.left), 0, 1,
                               static_cast<double>(placement.area.top)},
                              Inverse(toPicture));
    return placement;
}

void PlaceOutputPicture(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout,
                        bool overlapsAnother, std::vector<uint32_t>& words)
{
    // Nothing to draw, and `words` stays as it is. This also keeps zero sizes out of the divisions
    // in PlacementOf and Inverse.
    if (picture.width <= 0 || picture.height <= 0 || place.Width() <= 0 || place.Height() <= 0 ||
        layout.width <= 0 || layout.height <= 0) {
        return;
    }
    const std::optional<pixman_format_code_t> format = PixmanFormat(picture.format);
    if (!format) {
        // UnreadableFormat asks the same PixmanFormat, so it has a message here.
        throw PlatformError(*UnreadableFormat(picture.format));
    }
    const OutputPlacement placement = PlacementOf(picture, place, layout);
    const AffineMap& map = placement.fromArea;
    const pixman_f_transform exact = {{{map.xx, map.xy, map.x0}, {map.yx, map.yy, map.y0}, {0, 0, 1}}};
    pixman_transform transform;
    // Fails when an entry of the map does not fit pixman's 16.16 fixed point, whose whole part
    // ends near 32767.
    if (!pixman_transform_from_pixman_f_transform(&transform, &exact)) {
        throw PlatformError("出力の画面が大きすぎて配置できません");
    }
    // pixman reads the output's picture and never writes it.
    const Image source(pixman_image_create_bits(*format, picture.width, picture.height,
                                                reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(picture.pixels)),
                                                picture.bytesPerLine));
    // pixman draws straight into `words`, which must already hold layout.width times layout.height
    // entries and stay unresized until the drawing is done.
    const Image destination(pixman_image_create_bits(PIXMAN_a8r8g8b8, layout.width, layout.height, words.data(),
                                                     layout.width * static_cast<int32_t>(sizeof(uint32_t))));
    if (!source || !destination) {
        throw PlatformError("画面を受け取るメモリを用意できません");
    }
    pixman_image_set_transform(source.get(), &transform);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Replacing would lose what a neighbour drew in a shared edge pixel, as where an edge at 100.5
    // covers only half of pixel 100.
    const pixman_op_t operation = placement.wholePixels && !overlapsAnother ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    // The source offsets are 0 because fromArea already counts from the area's top left. pixman
    // clips the area to the destination, which matters when the layout picture's size was rounded
    // down.
    pixman_image_composite32(operation, source.get(), nullptr, destination.get(), 0, 0, 0, 0, placement.area.left,
                             placement.area.top, placement.area.Width(), placement.area.Height());
}

}  // namespace velmora
