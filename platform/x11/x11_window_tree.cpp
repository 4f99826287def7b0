/*
 * Answers which window is active, which client lies at a point and what rectangle a window fills,
 * by walking the server's window tree. Clients are recognised by their WM_STATE property: the walk
 * goes up with ParentOf to find the frame around a window and down with ClientIn to find the
 * client inside a frame. Nothing is cached, so each answer is made of several requests between
 * which windows can vanish; the helpers report that as nullopt or kNoWindow, and the callers pass
 * it on or try the next window.
 */
#include "platform/x11/x11_window_tree.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_window_property.h"

namespace velmora {
namespace {

// X's pseudo-window for "focus follows the pointer".
constexpr Window kPointerRoot = PointerRoot;

}  // namespace

Window X11WindowTree::ActiveWindow()
{
    const std::optional<Window> active = PropertyWindow(connection_.Root(), connection_.AtomNamed("_NET_ACTIVE_WINDOW"));
    // The property can hold zero when nothing is active, or still name a window that has since
    // been destroyed; in both cases the input focus decides.
    if (active && *active != kNoWindow && Exists(*active)) {
        return *active;
    }
    const Window focus = FocusedWindow();
    // None of these values names a window that could be captured as the active one, and
    // PointerRoot is not a window at all.
    if (focus == kNoWindow || focus == kPointerRoot || focus == connection_.Root()) {
        return kNoWindow;
    }
    // The focus may sit on a window inside the client; the client is what is active.
    for (std::optional<Window> window = focus; window && *window != connection_.Root(); window = ParentOf(*window)) {
        if (HasWmState(*window)) {
            return *window;
        }
    }
    // Without a window manager a plain top-level window counts; the window
    // manager's own focus holder (override-redirect, off the screen) does not.
    const std::optional<Window> topLevel = FrameOf(focus);
    const std::optional<XWindowAttributes> attributes = topLevel ? AttributesOf(*topLevel) : std::nullopt;
    return attributes && !attributes->override_redirect ? *topLevel : kNoWindow;
}

Window X11WindowTree::FocusedWindow()
{
    X11ErrorTrap trap(connection_.Get());
    Window focus = kNoWindow;
    int revertTo = 0;
    if (!XGetInputFocus(connection_.Get(), &focus, &revertTo) || trap.Failed()) {
        return kNoWindow;
    }
    return focus;
}

std::optional<ScreenPoint> X11WindowTree::PointerPosition()
{
    Window root = kNoWindow;
    Window child = kNoWindow;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned buttons = 0;
    // False means that the pointer is on another screen of the display.
    if (!XQueryPointer(connection_.Get(), connection_.Root(), &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &buttons)) {
        return std::nullopt;
    }
    return ScreenPoint{rootX, rootY};
}

Window X11WindowTree::ClientAt(ScreenPoint point)
{
    // The topmost window taking input there: a compositor's overlay takes none.
    const Window topmost = ChildAt(connection_.Root(), point);
    const std::optional<Links> screen = topmost != kNoWindow ? LinksOf(connection_.Root()) : std::nullopt;
    if (!screen) {
        return kNoWindow;
    }
    // From there down the stacking order (the root's children come bottom first),
    // the first window that shows something at the point.
    const auto& stack = screen->children;
    // With children A, B, C, D and C topmost at the point, the search looks at C, B, A and skips
    // D. If the topmost window has gone since it was asked for, the search starts at the end and
    // finds nothing.
    for (auto below = std::find(stack.rbegin(), stack.rend(), topmost); below != stack.rend(); ++below) {
        const std::optional<XWindowAttributes> attributes = AttributesOf(*below);
        if (!attributes || attributes->map_state != IsViewable || attributes->c_class == InputOnly) {
            continue;
        }
        // A frame stands for the client it holds; a window without any client
        // (an override-redirect popup, or no window manager) for itself.
        const Window client = ClientIn(*below);
        const Window shown = client != kNoWindow ? client : *below;
        const std::optional<ScreenRect> visible = VisibleRect(shown);
        // The point can lie on the frame yet outside the part that counts as visible; the window
        // beneath is tried then.
        if (visible && Contains(*visible, point)) {
            return shown;
        }
    }
    return kNoWindow;
}

// Top-level windows and clients get the rectangle of their visible frame. A window deeper inside,
// such as a child of a client, gets its own outer rectangle, as does the root, which has no frame
// to look for.
std::optional<ScreenRect> X11WindowTree::RectOf(Window window)
{
    if (window == connection_.Root()) {
        return OuterRect(window);
    }
    const std::optional<Window> parent = ParentOf(window);
    if (!parent) {
        return std::nullopt;
    }
    if (*parent == connection_.Root() || HasWmState(window)) {
        return VisibleRect(window);
    }
    return OuterRect(window);
}

std::optional<uint32_t> X11WindowTree::ProcessOf(Window window)
{
    const auto items = ReadProperty32(connection_.Get(), window, connection_.AtomNamed("_NET_WM_PID"), XA_CARDINAL, 1);
    // Items come as unsigned long, which may be wider than 32 bits; a value too large is rejected
    // rather than cut down to some other process's number.
    if (!items || items->size() != 1 || items->front() == 0 || items->front() > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(items->front());
}

bool X11WindowTree::Exists(Window window)
{
    return AttributesOf(window).has_value();
}

std::optional<Window> X11WindowTree::PropertyWindow(Window window, Atom property)
{
    // A stored id of zero is returned as it is, so the caller has to check for kNoWindow.
    const auto items = ReadProperty32(connection_.Get(), window, property, XA_WINDOW, 1);
    if (!items || items->size() != 1) {
        return std::nullopt;
    }
    return static_cast<Window>(items->front());
}

std::optional<FrameExtents> X11WindowTree::ExtentsProperty(Window window, Atom property)
{
    const auto widths = ReadProperty32(connection_.Get(), window, property, XA_CARDINAL, 4);
    // Widths beyond any screen are a broken property, not a frame.
    constexpr unsigned long kWidest = 0x7FFF;
    // The upper bound, 32767, also keeps the casts to int32_t below from overflowing.
    if (!widths || widths->size() != 4 ||
        !std::all_of(widths->begin(), widths->end(), [](unsigned long width) { return width <= kWidest; })) {
        return std::nullopt;
    }
    const auto& w = *widths;
    return FrameExtents{static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]), static_cast<int32_t>(w[2]),
                        static_cast<int32_t>(w[3])};
}

bool X11WindowTree::HasWmState(Window window)
{
    X11ErrorTrap trap(connection_.Get());
    Atom type = kNoWindow;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // A length of 0 with AnyPropertyType fetches no items and just asks whether the property is
    // there: the type comes back as None when it is not.
    const int status = XGetWindowProperty(connection_.Get(), window, connection_.AtomNamed("WM_STATE"), 0, 0, False,
                                          AnyPropertyType, &type, &format, &count, &remaining, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && !trap.Failed() && type != kNoWindow;
}

std::optional<XWindowAttributes> X11WindowTree::AttributesOf(Window window)
{
    // The window may be destroyed at any moment by its owner. Xlib's default handler would end the
    // program on the resulting error; the trap turns it into nullopt.
    X11ErrorTrap trap(connection_.Get());
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection_.Get(), window, &attributes) == 0 || trap.Failed()) {
        return std::nullopt;
    }
    return attributes;
}

std::optional<X11WindowTree::Links> X11WindowTree::LinksOf(Window window)
{
    X11ErrorTrap trap(connection_.Get());
    Window root = kNoWindow;
    Window parent = kNoWindow;
    Window* children = nullptr;
    unsigned count = 0;
    const Status status = XQueryTree(connection_.Get(), window, &root, &parent, &children, &count);
    std::optional<Links> links;
    if (status != 0 && !trap.Failed()) {
        // Copied, because Xlib's array is freed below. A window without children gives a null
        // array, which is no failure.
        links = Links{parent, children != nullptr ? std::vector<Window>(children, children + count) : std::vector<Window>{}};
    }
    if (children != nullptr) {
        XFree(children);
    }
    return links;
}

std::optional<Window> X11WindowTree::ParentOf(Window window)
{
    const std::optional<Links> links = LinksOf(window);
    return links ? std::optional<Window>(links->parent) : std::nullopt;
}

// Climbs until the parent is the root. For a client inside a frame this gives the frame, and for a
// window directly under the root the window itself. The root has no parent, so asking for its
// frame gives nullopt.
std::optional<Window> X11WindowTree::FrameOf(Window window)
{
    Window current = window;
    for (;;) {
        const std::optional<Window> parent = ParentOf(current);
        if (!parent || *parent == kNoWindow) {
            return std::nullopt;
        }
        if (*parent == connection_.Root()) {
            return current;
        }
        current = *parent;
    }
}

Window X11WindowTree::ClientIn(Window frame)
{
    // Breadth first: the client lies near the top of its frame.
    std::deque<Window> pending{frame};
    while (!pending.empty()) {
        const Window window = pending.front();
        pending.pop_front();
        // The starting window is tested as well, so a client that sits directly under the root is
        // found as its own frame.
        if (HasWmState(window)) {
            return window;
        }
        // A window that has vanished during the walk adds no children, and the search goes on with
        // the rest.
        if (const std::optional<Links> links = LinksOf(window)) {
            pending.insert(pending.end(), links->children.begin(), links->children.end());
        }
    }
    return kNoWindow;
}

Window X11WindowTree::ChildAt(Window window, ScreenPoint point)
{
    X11ErrorTrap trap(connection_.Get());
    int x = 0;
    int y = 0;
    Window child = kNoWindow;
    // The child returned is a direct, mapped child of the window, not the deepest one. kNoWindow
    // stands both for no child there and for a failed request.
    if (!XTranslateCoordinates(connection_.Get(), connection_.Root(), window, point.x, point.y, &x, &y, &child) ||
        trap.Failed()) {
        return kNoWindow;
    }
    return child;
}

// Descends one level at a time with ChildAt and keeps the last window that can show something. An
// input-only or vanished child ends the descent, and its parent is the answer; without a usable
// child that is the client itself.
Window X11WindowTree::InnermostAt(Window client, ScreenPoint point)
{
    Window innermost = client;
    for (Window child = ChildAt(client, point); child != kNoWindow; child = ChildAt(child, point)) {
        const std::optional<XWindowAttributes> attributes = AttributesOf(child);
        if (!attributes || attributes->c_class == InputOnly) {
            break;
        }
        innermost = child;
    }
    return innermost;
}

std::optional<ScreenRect> X11WindowTree::VisibleRect(Window window)
{
    const std::optional<ScreenRect> client = OuterRect(window);
    // Each step runs only if the one before succeeded, so the single check on frameRect covers all
    // three and makes reading *client valid.
    const std::optional<Window> frame = client ? FrameOf(window) : std::nullopt;
    const std::optional<ScreenRect> frameRect = frame ? OuterRect(*frame) : std::nullopt;
    if (!frameRect) {
        return std::nullopt;
    }
    return VisibleFrame(*client, ExtentsProperty(window, connection_.AtomNamed("_NET_FRAME_EXTENTS")),
                        ExtentsProperty(window, connection_.AtomNamed("_GTK_FRAME_EXTENTS")), *frameRect);
}

std::optional<ScreenRect> X11WindowTree::OuterRect(Window window)
{
    X11ErrorTrap trap(connection_.Get());
    Window root = kNoWindow;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(connection_.Get(), window, &root, &x, &y, &width, &height, &border, &depth) || trap.Failed()) {
        return std::nullopt;
    }
    int insideX = 0;
    int insideY = 0;
    Window child = kNoWindow;
    // XGetGeometry's position is relative to the parent, which may be a frame, so the window's own
    // origin is translated to the root instead. That origin lies inside the border.
    if (!XTranslateCoordinates(connection_.Get(), window, root, 0, 0, &insideX, &insideY, &child) || trap.Failed()) {
        return std::nullopt;
    }
    const auto frameWidth = static_cast<int32_t>(border);
    // The border surrounds the origin and is not part of width and height. With the origin at
    // (105, 55), a size of 200x100 and a border of 5, the rectangle runs from (100, 50) to (310,
    // 160).
    const int32_t left = insideX - frameWidth;
    const int32_t top = insideY - frameWidth;
    return ScreenRect{left, top, left + static_cast<int32_t>(width) + 2 * frameWidth,
                      top + static_cast<int32_t>(height) + 2 * frameWidth};
}

}  // namespace velmora
