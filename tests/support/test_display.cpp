#include "tests/support/test_display.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/wait_until.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

bool HasProperty(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 0, False,
                                          AnyPropertyType, &type, &format, &count, &remaining, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && type != None;
}

std::vector<Atom> AtomList(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, XA_ATOM, &type,
                           &format, &count, &remaining, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        atoms.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return atoms;
}

Window ParentOf(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return None;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent;
}

ScreenRect OuterRect(Display* display, Window window)
{
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child);
    const auto edge = static_cast<int32_t>(border);
    return ScreenRect{rootX - edge, rootY - edge, rootX - edge + static_cast<int32_t>(width) + 2 * edge,
                      rootY - edge + static_cast<int32_t>(height) + 2 * edge};
}

}  // namespace

TestDisplay::TestDisplay() : display_(XOpenDisplay(nullptr))
{
    if (display_ == nullptr) {
        throw std::runtime_error("the test client cannot open the display");
    }
    const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
        XCloseDisplay(display_);
        throw std::runtime_error("the test display is not 24-bit TrueColor");
    }
}

TestDisplay::~TestDisplay()
{
    for (int keycode : heldKeycodes_) {
        XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
    }
    for (auto change = changedKeycodes_.rbegin(); change != changedKeycodes_.rend(); ++change) {
        auto& [keycode, keysyms] = *change;
        XChangeKeyboardMapping(display_, keycode, static_cast<int>(keysyms.size()), keysyms.data(), 1);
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
    const Window window = XCreateSimpleWindow(display_, Root(), frameOrigin.x, frameOrigin.y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, rgb);
    windows_.push_back(window);
    XStoreName(display_, window, title.c_str());
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // A position the user asked for: the window manager keeps it.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = frameOrigin.x;
    hints.y = frameOrigin.y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display_, window, &hints);
    XMapWindow(display_, window);
    XSync(display_, False);
    const bool shown = WaitUntil([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
               ParentOf(display_, window) != Root() && HasProperty(display_, window, "WM_STATE") &&
               HasProperty(display_, window, "_NET_FRAME_EXTENTS");
    });
    if (!shown) {
        throw std::runtime_error("the window manager did not show the test window " + title);
    }
    return window;
}

XWindowId TestDisplay::CreateChild(XWindowId parent, ScreenPoint origin, int32_t width, int32_t height, uint32_t rgb)
{
    const Window child = XCreateSimpleWindow(display_, parent, origin.x, origin.y, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, 0, rgb);
    XMapWindow(display_, child);
    XSync(display_, False);
    return child;
}

void TestDisplay::DestroyWindow(XWindowId window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
    std::erase(windows_, window);
}

bool TestDisplay::Activate(XWindowId window)
{
    const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = active;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // from a pager: the window manager obeys at once
    XSendEvent(display_, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync(display_, False);
    return WaitUntil([&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        bool isActive = false;
        if (XGetWindowProperty(display_, Root(), active, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                               &data) == Success &&
            count == 1 && data != nullptr) {
            isActive = *reinterpret_cast<const unsigned long*>(data) == window;
        }
        if (data != nullptr) {
            XFree(data);
        }
        return isActive;
    });
}

ScreenRect TestDisplay::ClientRect(XWindowId window) const
{
    return OuterRect(display_, window);
}

ScreenRect TestDisplay::FrameRect(XWindowId window) const
{
    Window frame = window;
    for (Window parent = ParentOf(display_, frame); parent != None && parent != Root();
         parent = ParentOf(display_, frame)) {
        frame = parent;
    }
    return OuterRect(display_, frame);
}

bool TestDisplay::IsUrgent(XWindowId window) const
{
    XWMHints* hints = XGetWMHints(display_, window);
    const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr) {
        XFree(hints);
    }
    return urgent;
}

bool TestDisplay::DemandsAttention(XWindowId window) const
{
    const std::vector<Atom> states = AtomList(display_, window, "_NET_WM_STATE");
    return std::ranges::find(states, XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False)) !=
           states.end();
}

void TestDisplay::FakeKey(int keycode, bool press)
{
    if (keycode == 0) {
        throw std::runtime_error("no key produces the keysym");
    }
    XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), press ? True : False, CurrentTime);
    XSync(display_, False);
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

void TestDisplay::TapKeycode(int keycode)
{
    FakeKey(keycode, true);
    FakeKey(keycode, false);
}

void TestDisplay::MovePointer(ScreenPoint point)
{
    XTestFakeMotionEvent(display_, -1, point.x, point.y, CurrentTime);
    XSync(display_, False);
}

bool TestDisplay::LockOn(XKeysym lockKey) const
{
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return (state.locked_mods & ModifierMaskOf(lockKey)) != 0;
}

bool TestDisplay::SetLock(XKeysym lockKey, bool on)
{
    if (LockOn(lockKey) != on) {
        TapKey(lockKey);
    }
    return WaitUntil([&] { return LockOn(lockKey) == on; });
}

void TestDisplay::GrabKey(XKeysym keysym, unsigned modifierMask)
{
    XGrabKey(display_, KeycodeOf(keysym), modifierMask, Root(), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
}

void TestDisplay::UngrabKey(XKeysym keysym, unsigned modifierMask)
{
    XUngrabKey(display_, KeycodeOf(keysym), modifierMask, Root());
    XSync(display_, False);
}

unsigned TestDisplay::ModifierMaskOf(XKeysym keysym) const
{
    return XkbKeysymToModifiers(display_, keysym);
}

void TestDisplay::MapKeycode(int keycode, XKeysym keysym)
{
    int perKeycode = 0;
    KeySym* previous = XGetKeyboardMapping(display_, static_cast<KeyCode>(keycode), 1, &perKeycode);
    if (previous != nullptr) {
        changedKeycodes_.emplace_back(keycode, std::vector<XKeysym>(previous, previous + perKeycode));
        XFree(previous);
    }
    KeySym replacement = keysym;
    XChangeKeyboardMapping(display_, keycode, 1, &replacement, 1);
    XSync(display_, False);
}

int TestDisplay::KeycodeOf(XKeysym keysym) const
{
    return XKeysymToKeycode(display_, keysym);
}

int TestDisplay::UnusedKeycode() const
{
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display_, &minKeycode, &maxKeycode);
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
    return 0;
}

}  // namespace velmora::test_support
