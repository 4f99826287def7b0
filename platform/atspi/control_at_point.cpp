#include "platform/atspi/control_at_point.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora {
namespace {

// Deeper than any toolkit nests its widgets: an object that keeps naming
// others (or names its parent) stops there.
constexpr int kDeepest = 64;

bool ShowsAt(const AccessibleShape& shape, ScreenPoint point)
{
    return shape.showing && Contains(shape.extents, point);
}

// How far a top-level's extents are from the X window's rectangle.
int64_t Distance(const ScreenRect& a, const ScreenRect& b)
{
    return std::llabs(int64_t{a.left} - b.left) + std::llabs(int64_t{a.top} - b.top) +
           std::llabs(int64_t{a.right} - b.right) + std::llabs(int64_t{a.bottom} - b.bottom);
}

struct Shown {
    AccessibleObject object;
    ScreenRect extents;
};

bool Within(const ScreenRect& inner, const ScreenRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The process's showing top-level at the point, within the window, whose
// extents are nearest the window's: an application's windows may lie one
// over the other.
std::optional<Shown> TopLevelAt(AccessibilityTree& tree, uint32_t processId, ScreenPoint point,
                                const ScreenRect& window)
{
    std::optional<Shown> nearest;
    for (const AccessibleApplication& application : tree.Applications()) {
        if (application.processId != processId) {
            continue;
        }
        for (const AccessibleObject& object : tree.Children(application.root)) {
            const AccessibleShape shape = tree.ShapeOf(object);
            if (ShowsAt(shape, point) && Within(shape.extents, window) &&
                (!nearest || Distance(shape.extents, window) < Distance(nearest->extents, window))) {
                nearest = Shown{object, shape.extents};
            }
        }
    }
    return nearest;
}

// The showing object below the parent at the point, as the parent names it;
// where it names a hidden one (a page behind another, a widget of a
// collapsed part), the first of its children that shows there.
std::optional<Shown> ShownAt(AccessibilityTree& tree, const AccessibleObject& parent, ScreenPoint point)
{
    const std::optional<AccessibleObject> named = tree.ObjectAt(parent, point);
    if (!named) {
        return std::nullopt;
    }
    if (const AccessibleShape shape = tree.ShapeOf(*named); ShowsAt(shape, point)) {
        return Shown{*named, shape.extents};
    }
    for (const AccessibleObject& child : tree.Children(parent)) {
        if (child == *named) {
            continue;
        }
        if (const AccessibleShape shape = tree.ShapeOf(child); ShowsAt(shape, point)) {
            return Shown{child, shape.extents};
        }
    }
    return std::nullopt;
}

}  // namespace

ScreenRect ExtentsRect(int64_t x, int64_t y, int64_t width, int64_t height)
{
    constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    if (width <= 0 || height <= 0 || x < kLeast || y < kLeast || x + width > kMost || y + height > kMost) {
        return {};
    }
    return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
            static_cast<int32_t>(y + height)};
}

std::optional<ScreenRect> ControlAtPoint(AccessibilityTree& tree, uint32_t processId, ScreenPoint point,
                                         const ScreenRect& window)
{
    const std::optional<Shown> topLevel = TopLevelAt(tree, processId, point, window);
    if (!topLevel) {
        return std::nullopt;
    }
    std::optional<ScreenRect> deepest;
    AccessibleObject current = topLevel->object;
    for (int depth = 0; depth < kDeepest; ++depth) {
        const std::optional<Shown> next = ShownAt(tree, current, point);
        if (!next || next->object == current || next->object == topLevel->object) {
            break;
        }
        deepest = next->extents;
        current = next->object;
    }
    if (!deepest) {
        return std::nullopt;
    }
    // A control scrolled partly out of its window shows only what the window does.
    const ScreenRect shown = Intersection(*deepest, window);
    return shown.Width() > 0 ? std::optional<ScreenRect>(shown) : std::nullopt;
}

}  // namespace velmora
