#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace velmora {

// Widths at each side of a window, as _NET_FRAME_EXTENTS and _GTK_FRAME_EXTENTS give them.
struct FrameExtents {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// The window as the user sees it: the client with the decorations the window
// manager added around it (_NET_FRAME_EXTENTS), less the shadow margins that a
// window drawing its own decorations keeps inside itself (_GTK_FRAME_EXTENTS).
// Frame windows often reach further than what they show (invisible resize
// borders), so the frame window's own rectangle is taken only when neither
// property is set, or when they leave nothing to show.
ScreenRect VisibleFrame(const ScreenRect& client, const std::optional<FrameExtents>& decorations,
                        const std::optional<FrameExtents>& shadowMargins, const ScreenRect& frameWindow);

}  // namespace velmora
