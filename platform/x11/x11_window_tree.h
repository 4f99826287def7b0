#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/visible_frame.h"
#include "platform/x11/x11_connection.h"

namespace velmora {

// Questions about the window tree as the window manager has built it: client
// windows (those with WM_STATE) sit inside frames, the children of the root.
// A window that vanishes during a question gives no answer, never an X error.
class X11WindowTree {
public:
    explicit X11WindowTree(X11Connection& connection) : connection_(connection) {}

    // _NET_ACTIVE_WINDOW, else the client that holds the input focus; kNoWindow when none.
    Window ActiveWindow();
    // nullopt when the pointer is on another screen.
    std::optional<ScreenPoint> PointerPosition();
    // The client the user sees at the point (a window without any client,
    // such as a popup, stands for itself); kNoWindow over the bare root. A
    // point over what a window does not show (invisible resize borders,
    // shadow margins) belongs to what lies below.
    Window ClientAt(ScreenPoint point);
    // The window the user sees at the point inside the client: the innermost
    // one there, the client itself when the point is on its decorations.
    Window InnermostAt(Window client, ScreenPoint point);
    // The process that says it made the window (_NET_WM_PID); nullopt when unsaid.
    std::optional<uint32_t> ProcessOf(Window window);
    // The root's rectangle is the screen; a client's is what the user sees of
    // it (VisibleFrame); a window inside a client has its own, border included.
    std::optional<ScreenRect> RectOf(Window window);
    // The window's own rectangle, its border included: a client's without the
    // window manager's decorations, with the shadow it may draw itself.
    std::optional<ScreenRect> OuterRect(Window window);
    bool Exists(Window window);

private:
    struct Links {
        Window parent;
        std::vector<Window> children;
    };

    // The window holding the input focus (or PointerRoot); kNoWindow when the server says nothing.
    Window FocusedWindow();
    std::optional<Window> PropertyWindow(Window window, Atom property);
    // A CARDINAL[4] property of left, right, top and bottom widths; nullopt when unset or malformed.
    std::optional<FrameExtents> ExtentsProperty(Window window, Atom property);
    bool HasWmState(Window window);
    std::optional<XWindowAttributes> AttributesOf(Window window);
    std::optional<Links> LinksOf(Window window);
    std::optional<Window> ParentOf(Window window);
    // The child of the root that holds the window (the window itself for a child of the root).
    std::optional<Window> FrameOf(Window window);
    Window ClientIn(Window frame);
    Window ChildAt(Window window, ScreenPoint point);
    // What the user sees of a client, or of a top-level window without a window manager.
    std::optional<ScreenRect> VisibleRect(Window window);

    X11Connection& connection_;
};

}  // namespace velmora
