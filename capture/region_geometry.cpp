/*
 * Converts between a screen's window, the native layout and the frozen picture, and tracks the
 * rectangle dragged on that picture. A window point becomes native by its own screen's ratio, then
 * a picture pixel by the one scale of the box around the screens; ToWindow goes the opposite way.
 * Results meant as picture edges are rounded and clamped, so the drag and the crop work in whole
 * pixels.
 */
#include "capture/region_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

ScreenRect BoxAround(const std::vector<SelectionScreen>& screens)
{
    if (screens.empty()) {
        return {};
    }
    // Seeded with a real screen, since an empty rectangle would pull 0, 0 into the box of a layout
    // that starts elsewhere.
    ScreenRect box = screens.front().native;
    for (const SelectionScreen& screen : screens) {
        box.left = std::min(box.left, screen.native.left);
        box.top = std::min(box.top, screen.native.top);
        box.right = std::max(box.right, screen.native.right);
        box.bottom = std::max(box.bottom, screen.native.bottom);
    }
    return box;
}

int32_t Edge(double position, int32_t limit)
{
    // The limit itself is a valid result, as this is an edge between pixels and not a pixel; the
    // limit must not be negative, or the clamp's bounds would cross.
    return static_cast<int32_t>(std::clamp(std::lround(position), 0L, static_cast<long>(limit)));
}

// Native units per logical pixel of the screen's window; 1 for a screen that tells no size.
double Ratio(int32_t native, int32_t logical)
{
    return logical > 0 ? static_cast<double>(native) / logical : 1.0;
}

}  // namespace

// The box is built from the member, as the parameter is already moved from; this relies on
// screens_ being declared before box_.
FrozenScreens::FrozenScreens(std::vector<SelectionScreen> screens, int32_t pictureWidth, int32_t pictureHeight)
    : screens_(std::move(screens)), box_(BoxAround(screens_)), pictureWidth_(pictureWidth),
      pictureHeight_(pictureHeight)
{
}

double FrozenScreens::ScaleX() const
{
    return box_.Width() > 0 ? static_cast<double>(pictureWidth_) / box_.Width() : 1.0;
}

double FrozenScreens::ScaleY() const
{
    return box_.Height() > 0 ? static_cast<double>(pictureHeight_) / box_.Height() : 1.0;
}

ScreenRect FrozenScreens::PictureRect(size_t screen) const
{
    const ScreenRect& native = screens_.at(screen).native;
    // Each edge is rounded by itself, not left plus a rounded width, so screens that touch in
    // native units share one picture edge without a gap.
    return {Edge((native.left - box_.left) * ScaleX(), pictureWidth_),
            Edge((native.top - box_.top) * ScaleY(), pictureHeight_),
            Edge((native.right - box_.left) * ScaleX(), pictureWidth_),
            Edge((native.bottom - box_.top) * ScaleY(), pictureHeight_)};
}

ScreenPoint FrozenScreens::ToPicture(size_t screen, double x, double y) const
{
    const SelectionScreen& on = screens_.at(screen);
    // With a native left of 1920, a ratio of 1, a box from 0 and a scale of 2, x = 100.3 gives
    // 2020.3 and then edge 4041; x = -10 gives 3820, on the screen to the left.
    const double nativeX = on.native.left + x * Ratio(on.native.Width(), on.logicalWidth);
    const double nativeY = on.native.top + y * Ratio(on.native.Height(), on.logicalHeight);
    return {Edge((nativeX - box_.left) * ScaleX(), pictureWidth_),
            Edge((nativeY - box_.top) * ScaleY(), pictureHeight_)};
}

WindowRect FrozenScreens::ToWindow(size_t screen, const ScreenRect& picture) const
{
    const SelectionScreen& on = screens_.at(screen);
    // At scale 1, a screen 3840 native units and 1920 logical pixels wide gives 0.5, so 51 picture
    // pixels span 25.5. Nothing is rounded or clamped here.
    const double perPixelX = 1.0 / (ScaleX() * Ratio(on.native.Width(), on.logicalWidth));
    const double perPixelY = 1.0 / (ScaleY() * Ratio(on.native.Height(), on.logicalHeight));
    const double originX = (on.native.left - box_.left) * ScaleX();
    const double originY = (on.native.top - box_.top) * ScaleY();
    return {(picture.left - originX) * perPixelX, (picture.top - originY) * perPixelY,
            picture.Width() * perPixelX, picture.Height() * perPixelY};
}

std::optional<size_t> FrozenScreens::ScreenShowing(ScreenPoint edge) const
{
    for (size_t screen = 0; screen < screens_.size(); ++screen) {
        const ScreenRect part = PictureRect(screen);
        // Half open, so an edge shared by two screens belongs to the right or lower one; where
        // screens overlap, the first in the list wins.
        if (edge.x >= part.left && edge.x < part.right && edge.y >= part.top && edge.y < part.bottom) {
            return screen;
        }
    }
    return std::nullopt;
}

RegionDrag::RegionDrag(int32_t pictureWidth, int32_t pictureHeight)
    : width_(std::max(pictureWidth, 0)), height_(std::max(pictureHeight, 0))
{
}

ScreenPoint RegionDrag::Clamped(ScreenPoint point) const
{
    return {std::clamp(point.x, 0, width_), std::clamp(point.y, 0, height_)};
}

void RegionDrag::PointerAt(ScreenPoint edge)
{
    edge = Clamped(edge);
    // After a pointer at 100, 50 and a nudge to 101, 50, a repeated 100, 50 leaves the corner at
    // 101. Comparing after the clamp also ignores movement wholly beyond the picture's border.
    if (seen_ && seen_->x == edge.x && seen_->y == edge.y) {
        return;
    }
    seen_ = edge;
    corner_ = edge;
}

void RegionDrag::Nudge(int32_t dx, int32_t dy)
{
    corner_ = Clamped({corner_.x + dx, corner_.y + dy});
}

void RegionDrag::Press()
{
    anchor_ = corner_;
    dragging_ = true;
}

std::optional<ScreenRect> RegionDrag::Release()
{
    // Taken before the flag is cleared, because Selection is empty once no drag is on.
    const ScreenRect selection = Selection();
    dragging_ = false;
    if (selection.Width() <= 0 || selection.Height() <= 0) {
        return std::nullopt;
    }
    return selection;
}

ScreenRect RegionDrag::Selection() const
{
    if (!dragging_) {
        return {};
    }
    // The drag may go any way: from 300, 200 to 100, 250 gives 100, 200 to 300, 250.
    return {std::min(anchor_.x, corner_.x), std::min(anchor_.y, corner_.y), std::max(anchor_.x, corner_.x),
            std::max(anchor_.y, corner_.y)};
}

Screenshot CropOf(const Screenshot& whole, const ScreenRect& picture)
{
    const ScreenImage& from = whole.pixels;
    const ScreenRect cut{std::clamp(picture.left, 0, from.width), std::clamp(picture.top, 0, from.height),
                         std::clamp(picture.right, 0, from.width), std::clamp(picture.bottom, 0, from.height)};
    ScreenImage pixels = from;
    pixels.width = std::max(cut.Width(), 0);
    pixels.height = std::max(cut.Height(), 0);
    if (from.pixels != nullptr) {
        // Widened before multiplying so that a large picture's offset cannot overflow 32 bits. The
        // row stride stays that of the whole picture, and the whole picture's pixels must outlive
        // the view.
        pixels.pixels = from.pixels + static_cast<ptrdiff_t>(cut.top) * from.bytesPerLine +
                        static_cast<ptrdiff_t>(cut.left) * static_cast<ptrdiff_t>(sizeof(uint32_t));
    }
    const ScreenRect area{whole.area.left + cut.left, whole.area.top + cut.top, whole.area.left + cut.left + pixels.width,
                          whole.area.top + cut.top + pixels.height};
    return {area, pixels};
}

}  // namespace velmora
