#pragma once

#include <algorithm>
#include <cstdint>

namespace velmora {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle in root-window (screen) coordinates; right and bottom are exclusive.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

inline bool Contains(const ScreenRect& rect, ScreenPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The least rectangle that covers both.
inline ScreenRect Union(const ScreenRect& a, const ScreenRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// What both rectangles cover; an empty rectangle where they do not meet.
inline ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b)
{
    const ScreenRect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                             std::min(a.bottom, b.bottom)};
    return overlap.Width() > 0 && overlap.Height() > 0 ? overlap : ScreenRect{};
}

}  // namespace velmora
