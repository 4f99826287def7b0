/*
 * Acts as an X client of its own for tests: it makes windows of known colour, injects key and
 * pointer input through XTest, and reads back pixels and window properties. One Xlib connection,
 * opened by the constructor and closed by the destructor, carries it all. Window creation sets the
 * title and hints, maps the window, then waits for the window manager and for the colour to appear
 * on the screen; later checks of a window's colour use the same pixel polling. Keys go through
 * FakeKey, which waits for a focused window before a press and keeps account of what is held. Held
 * input and keyboard mapping changes outlast a connection, so they are recorded as they happen and
 * the destructor undoes them from those records.
 */
#include "tests/support/test_display.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/wait_until.h"
#include "tests/support/x_property.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

// None when the query fails, and also for the root window, which has no parent. Callers that walk
// upwards have to stop at it.
Window ParentOf(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return None;
    }
    // XQueryTree allocates the list of children even though just the parent is wanted; it is null
    // for a window without children.
    if (children != nullptr) {
        XFree(children);
    }
    return parent;
}

// The root's child that holds the window: its frame, or the window itself.
Window TopLevelOf(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    // A frame can hold the client several levels deep: for client, wrapper, frame, root the walk
    // goes up twice and returns the frame. The None case ends the walk when a query fails or when
    // the window given is the root itself.
    for (Window parent = ParentOf(display, window); parent != root && parent != None;
         parent = ParentOf(display, window)) {
        window = parent;
    }
    return window;
}

// The window with its border, in root coordinates; right and bottom lie one past the last pixel.
// XGetGeometry gives a position relative to the parent, which for a framed window is the frame, so
// the place comes from translating the window's own (0, 0) to the root. That point lies inside the
// border: with width 100, border 2 and a translated x of 50, left is 48 and right is 48 + 100 + 4
// = 152.
ScreenRect OuterRect(Display* display, Window window)
{
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child)) {
        throw std::runtime_error("the test client cannot find a window's place");
    }
    const auto edge = static_cast<int32_t>(border);
    return ScreenRect{rootX - edge, rootY - edge, rootX - edge + static_cast<int32_t>(width) + 2 * edge,
                      rootY - edge + static_cast<int32_t>(height) + 2 * edge};
}

ScreenPoint Centre(const ScreenRect& rect)
{
    return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

// With no window focused the server gives a key to no client, through a grab
// neither. The focus is None for a moment when the focused window goes (its
// revert-to None), until the window manager gives the focus to another.
bool SomeWindowHasTheFocus(Display* display)
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    // PointerRoot, where the keys go to the window under the pointer, counts as a focus too.
    return focus != None;
}

// Xlib takes items of format 32 as an array of long, also where long has 64 bits, so the values
// must not be narrowed to a 32-bit type.
void SetCardinals(Display* display, Window window, const char* name, const std::vector<long>& values)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// The title, and a place and size the user asked for: the window manager keeps them.
void DescribeTopLevel(Display* display, Window window, const std::string& title, ScreenPoint origin, int32_t width,
                      int32_t height)
{
    // The title is set twice: WM_NAME for older readers, and _NET_WM_NAME in UTF-8, which can hold
    // characters that Latin-1 cannot. The second is given its length in bytes, without a
    // terminating null.
    XStoreName(display, window, title.c_str());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = origin.x;
    hints.y = origin.y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window, &hints);
}

}  // namespace

TestDisplay::TestDisplay() : display_(XOpenDisplay(nullptr))
{
    if (display_ == nullptr) {
        throw std::runtime_error("the test client cannot open the display");
    }
    const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    // The pixel values read from the screen are compared directly with 0xRRGGBB colours, and such
    // colours are passed as window backgrounds. Both work only when the visual keeps red, green
    // and blue in exactly these bits.
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the test display is not 24-bit TrueColor");
    }
}

// Closing the connection destroys this client's windows and ends its grabs, but the server keeps
// faked presses and mapping changes. These are undone first, and the keys before the modifier map:
// the server refuses a new map while a key it would change is down.
TestDisplay::~TestDisplay()
{
    for (int keycode : heldKeycodes_) {
        XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
    }
    if (buttonHeld_) {
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    }
    // Newest change first, so that a keycode mapped twice ends with its first meaning. If a key
    // went from nothing to A and then to B, the records hold nothing, then A; going backwards
    // writes A and finally nothing.
    for (auto change = changedKeycodes_.rbegin(); change != changedKeycodes_.rend(); ++change) {
        auto& [keycode, keysyms] = *change;
        XChangeKeyboardMapping(display_, keycode, static_cast<int>(keysyms.size()), keysyms.data(), 1);
    }
    // The saved map is empty unless MoveModifier was called, and then there is nothing to restore.
    if (!savedModifierMap_.empty()) {
        XModifierKeymap saved{savedKeysPerModifier_, savedModifierMap_.data()};
        XSetModifierMapping(display_, &saved);
    }
    XSync(display_, False);
    XCloseDisplay(display_);
}

XWindowId TestDisplay::Root() const
{
    return DefaultRootWindow(display_);
}

ScreenRect TestDisplay::ScreenArea() const
{
    return OuterRect(display_, Root());
}

XWindowId TestDisplay::CreateWindow(const std::string& title, ScreenPoint frameOrigin, int32_t width, int32_t height,
                                    uint32_t rgb)
{
    // The colour is the window's background, so the server paints it without this client handling
    // any Expose event. The border is 0 wide, which makes the outer rectangle and the content the
    // same.
    const Window window = XCreateSimpleWindow(display_, Root(), frameOrigin.x, frameOrigin.y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, rgb);
    windows_.push_back(window);
    // Before the mapping: the window manager reads the title and the hints when it takes on the
    // window.
    DescribeTopLevel(display_, window, title, frameOrigin, width, height);
    XMapWindow(display_, window);
    WaitUntilShown(window, title, rgb, true);
    return window;
}

XWindowId TestDisplay::CreateClientSideDecoratedWindow(const std::string& title, ScreenPoint origin, int32_t width,
                                                       int32_t height, int32_t shadow, uint32_t rgb)
{
    // A translucent shadow needs an alpha channel, which a 32-bit visual gives.
    XVisualInfo argb{};
    if (!XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &argb)) {
        throw std::runtime_error("the test display has no 32-bit visual");
    }
    // The window is larger than its content by the shadow on both sides: content of 200 by 100
    // with a shadow of 10 makes a window of 220 by 120, with the content starting at (10, 10).
    const auto outerWidth = static_cast<unsigned>(width + 2 * shadow);
    const auto outerHeight = static_cast<unsigned>(height + 2 * shadow);
    // Its picture: a shadow of translucent black (premultiplied alpha) around the opaque content.
    const Pixmap picture = XCreatePixmap(display_, Root(), outerWidth, outerHeight, 32);
    const GC gc = XCreateGC(display_, picture, 0, nullptr);
    XSetForeground(display_, gc, 0x40000000);
    // The shadow fills the whole picture first; the opaque content is then painted over its
    // middle.
    XFillRectangle(display_, picture, gc, 0, 0, outerWidth, outerHeight);
    XSetForeground(display_, gc, 0xFF000000 | rgb);
    XFillRectangle(display_, picture, gc, shadow, shadow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display_, gc);

    XSetWindowAttributes attributes{};
    // Freed with the connection, like the window.
    attributes.colormap = XCreateColormap(display_, Root(), argb.visual, AllocNone);
    // Needed although the border is 0 wide: for a window whose depth differs from its parent's,
    // the default of copying the parent's border fails with BadMatch. The colormap is given for
    // the same reason, as it has to fit the visual.
    attributes.border_pixel = 0;
    attributes.background_pixmap = picture;
    const Window window = XCreateWindow(display_, Root(), origin.x, origin.y, outerWidth, outerHeight, 0, 32,
                                        InputOutput, argb.visual, CWColormap | CWBorderPixel | CWBackPixmap,
                                        &attributes);
    // The server keeps the picture for as long as the window uses it as its background; this gives
    // up only the client's id for it.
    XFreePixmap(display_, picture);
    windows_.push_back(window);
    DescribeTopLevel(display_, window, title, origin, static_cast<int32_t>(outerWidth),
                     static_cast<int32_t>(outerHeight));
    // No decorations from the window manager (Motif hints: decorations flag, none of them).
    const std::vector<long> noDecorations{2, 0, 0, 0, 0};
    const Atom motifHints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display_, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noDecorations.data()),
                    static_cast<int>(noDecorations.size()));
    // The order is left, right, top, bottom, here all the same.
    SetCardinals(display_, window, "_GTK_FRAME_EXTENTS", {shadow, shadow, shadow, shadow});
    XMapWindow(display_, window);
    // No frame is waited for, as the window asked for none. The margins are equal, so the centre
    // of the whole window is also the centre of its content and shows the plain colour.
    WaitUntilShown(window, title, rgb, false);
    return window;
}

void TestDisplay::WaitUntilShown(XWindowId window, const std::string& title, uint32_t rgb, bool framed) const
{
    XSync(display_, False);
    // Window managers reparent only the windows they decorate.
    const bool managed = WaitUntil(
        [&] {
            XWindowAttributes attributes;
            // Viewable means that the window and all its ancestors are mapped. WM_STATE is the
            // window manager's sign that it manages the window. For a framed window the extents
            // are waited for as well, because DecoratedRect throws without them.
            return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
                   HasWindowProperty(display_, window, "WM_STATE") &&
                   (!framed || (ParentOf(display_, window) != Root() &&
                                HasWindowProperty(display_, window, "_NET_FRAME_EXTENTS")));
        },
        std::chrono::seconds(10));
    if (!managed) {
        throw std::runtime_error("the window manager did not take on the test window " + title);
    }
    // A compositing window manager shows a window some frames after it is mapped.
    if (!WaitUntilCentreShows(window, rgb, std::chrono::seconds(10))) {
        throw std::runtime_error("the screen does not show the test window " + title);
    }
}

// The window manager deals with the root's children only, so there is no frame or WM_STATE to wait
// for here. The child's centre has to be visible: one placed outside its parent, or covered there,
// ends in the exception after ten seconds.
XWindowId TestDisplay::CreateChild(XWindowId parent, ScreenPoint origin, int32_t width, int32_t height, uint32_t rgb)
{
    const Window child = XCreateSimpleWindow(display_, parent, origin.x, origin.y, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, 0, rgb);
    XMapWindow(display_, child);
    XSync(display_, False);
    if (!WaitUntilCentreShows(child, rgb, std::chrono::seconds(10))) {
        throw std::runtime_error("the screen does not show the test window's child");
    }
    return child;
}

void TestDisplay::DestroyWindow(XWindowId window)
{
    // The window manager's frame stays on the screen, empty, until the window
    // manager has heard of the end: its unmapping or its end is waited for.
    const Window frame = TopLevelOf(display_, window);
    if (frame != window) {
        // Asked for before the window is destroyed; otherwise the frame could go before this
        // client listens, and its event would never come. The frame is also looked up beforehand,
        // since a destroyed window has no parent to follow.
        XSelectInput(display_, frame, StructureNotifyMask);
    }
    XDestroyWindow(display_, window);
    XSync(display_, False);
    std::erase(windows_, window);
    if (frame == window) {
        return;
    }
    XEvent event;
    const bool frameGone = WaitUntil(
        [&] {
            // Takes only the matching event off the queue and leaves the others. Either event will
            // do, as window managers may hide a frame before destroying it.
            return XCheckTypedWindowEvent(display_, frame, UnmapNotify, &event) ||
                   XCheckTypedWindowEvent(display_, frame, DestroyNotify, &event);
        },
        std::chrono::seconds(10));
    if (!frameGone) {
        throw std::runtime_error("the window manager keeps the frame of a destroyed test window");
    }
}

bool TestDisplay::Activate(XWindowId window)
{
        XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // from a pager: the window manager obeys at once
    // Sent to the root with these masks, the message reaches the window manager, which is the
    // client that selects them there.
    XSendEvent(display_, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync(display_, False);
    // The window manager writes this root property itself, so it shows that the request was
    // carried out and not merely received. The result is false when the wait runs out.
    return WaitUntil(
        [&] { return WindowProperty32Item(display_, Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW) == window; });
}

ScreenRect TestDisplay::ClientRect(XWindowId window) const
{
    return OuterRect(display_, window);
}

ScreenRect TestDisplay::DecoratedRect(XWindowId window) const
{
    // The extents come as left, right, top, bottom, not in the order of ScreenRect. With {1, 1,
    // 24, 2} around a client from (100, 100) to (300, 200), the result runs from (99, 76) to (301,
    // 202).
    const std::vector<unsigned long> extents = WindowProperty32(display_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) {
        throw std::runtime_error("the window manager did not set _NET_FRAME_EXTENTS");
    }
    const ScreenRect client = ClientRect(window);
    return {client.left - static_cast<int32_t>(extents[0]), client.top - static_cast<int32_t>(extents[2]),
            client.right + static_cast<int32_t>(extents[1]), client.bottom + static_cast<int32_t>(extents[3])};
}

uint32_t TestDisplay::ScreenPixel(ScreenPoint point) const
{
    return ScreenPixels({point.x, point.y, point.x + 1, point.y + 1}).front();
}

// The area has to lie on the screen, as the server answers one that reaches beyond it with an
// error. The pixel at column x and row y of the area is at index y * width + x.
std::vector<uint32_t> TestDisplay::ScreenPixels(const ScreenRect& area) const
{
    XImage* image = XGetImage(display_, Root(), area.left, area.top, static_cast<unsigned>(area.Width()),
                              static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    if (image == nullptr) {
        throw std::runtime_error("the test client cannot read the screen");
    }
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < area.Height(); ++y) {
        for (int32_t x = 0; x < area.Width(); ++x) {
            // Drops what is above the 24 colour bits, so that the value can be compared with
            // 0xRRGGBB.
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

bool TestDisplay::WaitUntilCentreShows(XWindowId window, uint32_t rgb, std::chrono::milliseconds deadline) const
{
    return WaitUntilShowsAt(window, [&] { return Centre(ClientRect(window)); }, rgb, deadline);
}

bool TestDisplay::WaitUntilShows(XWindowId window, ScreenPoint offset, uint32_t rgb,
                                 std::chrono::milliseconds deadline) const
{
    return WaitUntilShowsAt(
        window,
        [&] {
            const ScreenRect client = ClientRect(window);
            return ScreenPoint{client.left + offset.x, client.top + offset.y};
        },
        rgb, deadline);
}

// The point is a function because it is worked out again at each look: the window manager may
// still move the window during the wait, and a position taken once would then read the wrong
// pixel.
bool TestDisplay::WaitUntilShowsAt(XWindowId window, const std::function<ScreenPoint()>& point, uint32_t rgb,
                                   std::chrono::milliseconds deadline) const
{
    return WaitUntilOnScreen([&] { return ScreenPixel(point()) == rgb; },
                             [&] {
                                 // An Expose of all of the window: its owner paints it again (the
                                 // server does, for a window with a background).
                                 XClearArea(display_, window, 0, 0, 0, 0, True);
                                 XFlush(display_);
                             },
                             deadline);
}

void TestDisplay::SetProcessId(XWindowId window, uint32_t processId)
{
    // A property of format 32 is read from memory as long, so the 32-bit id is widened before its
    // address is passed.
    const unsigned long value = processId;
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display_, False);
}

bool TestDisplay::IsUrgent(XWindowId window) const
{
    XWMHints* hints = XGetWMHints(display_, window);
    // A window that has no WM_HINTS gives null and counts as not urgent.
    const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr) {
        XFree(hints);
    }
    return urgent;
}

bool TestDisplay::DemandsAttention(XWindowId window) const
{
    const std::vector<unsigned long> states = WindowProperty32(display_, window, "_NET_WM_STATE", XA_ATOM);
    return std::ranges::find(states, XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False)) !=
           states.end();
}

// Every key press and release of this class comes through here. A keycode of 0 is what KeycodeOf
// gives for a keysym that no key has.
void TestDisplay::FakeKey(int keycode, bool press)
{
    if (keycode == 0) {
        throw std::runtime_error("no key produces the keysym");
    }
    // Only a press waits for the focus. A release has to go through without one, for instance when
    // the press closed the focused window; otherwise the key would stay down.
    if (press && !WaitUntil([&] { return SomeWindowHasTheFocus(display_); })) {
        throw std::runtime_error("no window has the keyboard focus: a key pressed now reaches no program");
    }
    XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), press ? True : False, CurrentTime);
    XSync(display_, False);
    // Recorded for the destructor, which lets go of whatever is still down, also after a test that
    // ended early.
    if (press) {
        heldKeycodes_.push_back(keycode);
    } else {
        std::erase(heldKeycodes_, keycode);
    }
}

void TestDisplay::PressKey(XKeysym keysym)
{
    FakeKey(KeycodeOf(keysym), true);
}

void TestDisplay::ReleaseKey(XKeysym keysym)
{
    FakeKey(KeycodeOf(keysym), false);
}

// With Control and Shift as modifiers and C as the key: Control down, Shift down, C down, C up,
// Shift up, Control up. If a press throws, the keys already down stay down until the destructor
// releases them.
void TestDisplay::TapKey(XKeysym keysym, const std::vector<XKeysym>& modifierKeys)
{
    for (XKeysym modifier : modifierKeys) {
        PressKey(modifier);
    }
    PressKey(keysym);
    ReleaseKey(keysym);
    for (auto modifier = modifierKeys.rbegin(); modifier != modifierKeys.rend(); ++modifier) {
        ReleaseKey(*modifier);
    }
}

// For a key known by its code alone, such as one from UnusedKeycode that has no keysym to look up.
// A code of 0 throws.
void TestDisplay::TapKeycode(int keycode)
{
    FakeKey(keycode, true);
    FakeKey(keycode, false);
}

void TestDisplay::MovePointer(ScreenPoint point)
{
    // Screen -1 stands for the screen the pointer is on; the point is in root coordinates.
    XTestFakeMotionEvent(display_, -1, point.x, point.y, CurrentTime);
    XSync(display_, False);
}

void TestDisplay::PressButton()
{
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    buttonHeld_ = true;
}

void TestDisplay::ReleaseButton()
{
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    buttonHeld_ = false;
}

// The server does not tell who holds a grab, so this tries to take one and gives it back at once.
// Other refusals, such as a frozen keyboard, count as false. While a key grabbed with GrabKey is
// held down, the attempt succeeds and ends this client's own grab.
bool TestDisplay::KeyboardGrabbedElsewhere() const
{
    const int status = XGrabKeyboard(display_, Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
    }
    return status == AlreadyGrabbed;
}

bool TestDisplay::LockOn(XKeysym lockKey) const
{
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    // A key that sits on no modifier has mask 0, so its lock reads as off.
    return (state.locked_mods & ModifierMaskOf(lockKey)) != 0;
}

// A tap toggles the lock, so it is sent only when the state differs. The tap goes through FakeKey
// and therefore throws when no window has the focus or no key has the keysym.
bool TestDisplay::SetLock(XKeysym lockKey, bool on)
{
    if (LockOn(lockKey) != on) {
        TapKey(lockKey);
    }
    return WaitUntil([&] { return LockOn(lockKey) == on; });
}

void TestDisplay::GrabKey(XKeysym keysym, unsigned modifierMask)
{
    // The grab matches this exact set of modifiers: one for Control alone does not fire while Num
    // Lock is on as well. The asynchronous modes keep the keyboard from freezing when it fires.
    XGrabKey(display_, KeycodeOf(keysym), modifierMask, Root(), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
}

void TestDisplay::UngrabKey(XKeysym keysym, unsigned modifierMask)
{
    // Keysym and mask have to be those given to GrabKey, as the server keeps each combination as a
    // grab of its own.
    XUngrabKey(display_, KeycodeOf(keysym), modifierMask, Root());
    XSync(display_, False);
}

unsigned TestDisplay::ModifierMaskOf(XKeysym keysym) const
{
    // The server's map as it is now: this client reads no events, so the map
    // Xlib keeps for it may still be an older one.
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    XModifierKeymap* map = XGetModifierMapping(display_);
    unsigned mask = 0;
    for (int modifier = ShiftMapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int slot = 0; slot < map->max_keypermod; ++slot) {
            // The map is eight rows of max_keypermod keycodes, one row for each modifier. With 4
            // per row, Control (index 2) has slots 8 to 11, and a match there sets bit 1 << 2,
            // which is ControlMask. Empty slots hold 0, so a keysym without a key must not be
            // compared with them.
            if (keycode != 0 && map->modifiermap[modifier * map->max_keypermod + slot] == keycode) {
                mask |= 1U << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

void TestDisplay::MapKeycode(int keycode, XKeysym keysym)
{
    int perKeycode = 0;
    KeySym* previous = XGetKeyboardMapping(display_, static_cast<KeyCode>(keycode), 1, &perKeycode);
    if (previous != nullptr) {
        // Each call adds a record, also for a keycode changed before; the destructor relies on
        // their order to get back to the first meaning.
        changedKeycodes_.emplace_back(keycode, std::vector<XKeysym>(previous, previous + perKeycode));
        XFree(previous);
    }
    KeySym replacement = keysym;
    XChangeKeyboardMapping(display_, keycode, 1, &replacement, 1);
    XSync(display_, False);
}

void TestDisplay::MoveModifier(XKeysym keysym, int modifierIndex)
{
    XModifierKeymap* map = XGetModifierMapping(display_);
    // Saved on the first call only: a later call would read a map that is already changed, and the
    // destructor would restore that one.
    if (savedModifierMap_.empty()) {
        savedKeysPerModifier_ = map->max_keypermod;
        savedModifierMap_.assign(map->modifiermap, map->modifiermap + 8 * map->max_keypermod);
    }
    const auto keycode = static_cast<KeyCode>(KeycodeOf(keysym));
    // The key is taken off every modifier before it is put on the new one, so that it ends up on
    // that one alone. Other keys on those modifiers stay where they are.
    for (int modifier = ShiftMapIndex; modifier <= Mod5MapIndex; ++modifier) {
        map = XDeleteModifiermapEntry(map, keycode, modifier);
    }
    // When the modifier's row is full, Xlib returns a new, wider map and frees the old one, so
    // only the returned pointer may be used afterwards.
    map = XInsertModifiermapEntry(map, keycode, modifierIndex);
    // The server refuses with MappingBusy while a key affected by the change is held down, so such
    // keys have to be released before the call.
    const int status = XSetModifierMapping(display_, map);
    XFreeModifiermap(map);
    if (status != MappingSuccess) {
        throw std::runtime_error("the server refused the new modifier map");
    }
}

// Gives 0 when no key produces the keysym. FakeKey turns that into an exception; other callers
// have to check it themselves.
int TestDisplay::KeycodeOf(XKeysym keysym) const
{
    return XKeysymToKeycode(display_, keysym);
}

int TestDisplay::UnusedKeycode() const
{
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display_, &minKeycode, &maxKeycode);
    // A keycode counts as unused when all its keysyms are NoSymbol. The search runs from the
    // highest code down and takes the first match. Once MapKeycode has given that code a keysym,
    // it no longer counts, so a second search finds another one.
    for (int keycode = maxKeycode; keycode >= minKeycode; --keycode) {
        int perKeycode = 0;
        KeySym* keysyms = XGetKeyboardMapping(display_, static_cast<KeyCode>(keycode), 1, &perKeycode);
        const bool unused = keysyms != nullptr && std::all_of(keysyms, keysyms + perKeycode, [](KeySym keysym) {
                                return keysym == NoSymbol;
                            });
        if (keysyms != nullptr) {
            XFree(keysyms);
        }
        if (unused) {
            return keycode;
        }
    }
    // 0 cannot be mistaken for a key, since X keycodes start at 8.
    return 0;
}

}  // namespace velmora::test_support
