/*
 * Computes a window's visible rectangle from its client area and the widths reported around and
 * inside it; a missing set of widths counts as zero.
 */
#include "platform/x11/visible_frame.h"

namespace velmora {

ScreenRect VisibleFrame(const ScreenRect& client, const std::optional<FrameExtents>& decorations,
                        const std::optional<FrameExtents>& shadowMargins, const ScreenRect& frameWindow)
{
    if (!decorations && !shadowMargins) {
        return frameWindow;
    }
    const FrameExtents added = decorations.value_or(FrameExtents{});
    const FrameExtents inside = shadowMargins.value_or(FrameExtents{});
    // A client from 100 to 500 across with 4 wide borders gives 96 to 504.
    const ScreenRect visible{client.left - added.left + inside.left, client.top - added.top + inside.top,
                             client.right + added.right - inside.right, client.bottom + added.bottom - inside.bottom};
    return visible.Width() > 0 && visible.Height() > 0 ? visible : frameWindow;
}

}  // namespace velmora
