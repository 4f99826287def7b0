#include "platform/win32/window_frames.h"

#include <dwmapi.h>

namespace velmora {

std::optional<ScreenRect> VisibleAreaOf(HWND window)
{
    RECT rect{};
    // Not every system has the extended frame (Wine has none): the window
    // rectangle, borders and all, is the frame there.
    const bool topLevel = ::GetAncestor(window, GA_ROOT) == window;
    if (!topLevel || ::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof rect) != S_OK) {
        if (!::GetWindowRect(window, &rect)) {
            return std::nullopt;
        }
    }
    return ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
}

HWND WindowUnderPointer()
{
    POINT pointer{};
    if (!::GetCursorPos(&pointer)) {
        return nullptr;
    }
    // WindowFromPoint passes over disabled and static controls; the child
    // found from the parent's side takes them too.
    HWND window = ::WindowFromPoint(pointer);
    while (window != nullptr) {
        POINT inside = pointer;
        ::ScreenToClient(window, &inside);
        const HWND child = ::ChildWindowFromPointEx(window, inside, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == window) {
            break;
        }
        window = child;
    }
    return window;
}

}  // namespace velmora
