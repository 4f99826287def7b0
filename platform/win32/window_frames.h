#pragma once

#include <windows.h>

#include <optional>

#include "platform/geometry.h"

namespace velmora {

// The window's area as the user sees it: a top-level window's visible frame
// (the compositor's extended frame bounds, without the invisible borders it
// adds for resizing) where the system has it, its window rectangle
// otherwise; a control's rectangle. Nothing for a window that has gone.
std::optional<ScreenRect> VisibleAreaOf(HWND window);

// The window the pointer is over, as deep as it goes: the control under it,
// or the top-level window where no control is.
HWND WindowUnderPointer();

}  // namespace velmora
