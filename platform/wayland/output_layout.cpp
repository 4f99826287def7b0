#include "platform/wayland/output_layout.h"

#include <algorithm>
#include <optional>

namespace velmora {

ScreenRect LayoutOf(const std::vector<ScreenRect>& places)
{
    std::optional<ScreenRect> layout;
    for (const ScreenRect& place : places) {
        if (place.Width() <= 0 || place.Height() <= 0) {
            continue;
        }
        layout = !layout ? place
                         : ScreenRect{std::min(layout->left, place.left), std::min(layout->top, place.top),
                                      std::max(layout->right, place.right), std::max(layout->bottom, place.bottom)};
    }
    return layout.value_or(ScreenRect{});
}

}  // namespace velmora
