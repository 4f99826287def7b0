#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct _XDisplay;

namespace velmora::test_support {

// An X window id, without the X headers (whose macros clash with the code under test).
using XWindowId = unsigned long;
using XKeysym = unsigned long;

// A test client of its own on the virtual display: it maps framed windows with
// known titles, places and colours, and types and points through XTest.
// Windows it made go with it; keys it holds are released.
class TestDisplay {
public:
    // On $DISPLAY; throws std::runtime_error when there is none or it is not 24-bit TrueColor.
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    _XDisplay* Get() const { return display_; }
    XWindowId Root() const;
    ScreenRect ScreenArea() const;

    // A top-level window whose frame the window manager puts at the point,
    // painted in the colour (0xRRGGBB); returns once it is framed and the
    // screen shows it.
    XWindowId CreateWindow(const std::string& title, ScreenPoint frameOrigin, int32_t width, int32_t height,
                           uint32_t rgb);
    // A window that draws its own decorations as GTK 3 does: no decorations
    // from the window manager, a translucent shadow margin of the given width at
    // each side inside the window (told in _GTK_FRAME_EXTENTS) around a content
    // area of the size, painted in the colour.
    XWindowId CreateClientSideDecoratedWindow(const std::string& title, ScreenPoint origin, int32_t width,
                                              int32_t height, int32_t shadow, uint32_t rgb);
    // A child window at the position inside its parent, painted in the colour;
    // returns once the screen shows it.
    XWindowId CreateChild(XWindowId parent, ScreenPoint origin, int32_t width, int32_t height, uint32_t rgb);
    // Returns once the window manager has taken the window's frame away.
    void DestroyWindow(XWindowId window);
    // Sets the window's _NET_WM_PID, the process it says made it.
    void SetProcessId(XWindowId window, uint32_t processId);
    // Asks the window manager to activate the window; tells whether it became active.
    bool Activate(XWindowId window);

    // The window's own area in root coordinates.
    ScreenRect ClientRect(XWindowId window) const;
    // The client with the decorations its window manager says it added
    // (_NET_FRAME_EXTENTS); throws when it says nothing.
    ScreenRect DecoratedRect(XWindowId window) const;
    // The colour (0xRRGGBB) the screen shows at the point.
    uint32_t ScreenPixel(ScreenPoint point) const;
    // The colours of a rectangle of the screen, row by row.
    std::vector<uint32_t> ScreenPixels(const ScreenRect& area) const;
    // Waits until the screen shows the colour at the centre of the window (this
    // client's or another's), wherever the window manager puts it, asking for
    // the window to be repainted meanwhile (WaitUntilOnScreen).
    bool WaitUntilCentreShows(XWindowId window, uint32_t rgb,
                              std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;
    // The same at the offset from the window's top left corner.
    bool WaitUntilShows(XWindowId window, ScreenPoint offset, uint32_t rgb,
                        std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;
    bool IsUrgent(XWindowId window) const;
    bool DemandsAttention(XWindowId window) const;

    // Each press here waits until some window has the keyboard focus, the
    // state in which a person's press reaches a program; it throws
    // std::runtime_error when none gets it.
    void PressKey(XKeysym keysym);
    void ReleaseKey(XKeysym keysym);
    // Presses the modifier keys, the key, then lets them go in reverse order.
    void TapKey(XKeysym keysym, const std::vector<XKeysym>& modifierKeys = {});
    void TapKeycode(int keycode);
    void MovePointer(ScreenPoint point);
    // The first pointer button, pressed or let go where the pointer is.
    void PressButton();
    void ReleaseButton();
    // Whether another client holds the keyboard grabbed.
    bool KeyboardGrabbedElsewhere() const;
    // Whether the lock key's lock (Num Lock, Caps Lock) is on.
    bool LockOn(XKeysym lockKey) const;
    // Taps the lock key when needed; tells whether the lock now is as asked.
    bool SetLock(XKeysym lockKey, bool on);

    // A passive grab of this client, to stand for another program's hotkey.
    void GrabKey(XKeysym keysym, unsigned modifierMask);
    void UngrabKey(XKeysym keysym, unsigned modifierMask);
    unsigned ModifierMaskOf(XKeysym keysym) const;

    // Replaces what the keycode produces (a mapping change for every client).
    void MapKeycode(int keycode, XKeysym keysym);
    // Puts the key on another modifier bit alone (0 Shift, 1 Lock, 2 Control,
    // 3 Mod1 ... 7 Mod5), as xmodmap would: a change for every client, undone
    // when this client goes. Throws std::runtime_error when the server refuses it.
    void MoveModifier(XKeysym keysym, int modifierIndex);
    int KeycodeOf(XKeysym keysym) const;
    // A keycode that produces nothing, or 0.
    int UnusedKeycode() const;

private:
    bool WaitUntilShowsAt(XWindowId window, const std::function<ScreenPoint()>& point, uint32_t rgb,
                          std::chrono::milliseconds deadline) const;
    void FakeKey(int keycode, bool press);
    // Waits until the window manager has taken on the window (and framed it,
    // when asked), and the screen shows its colour at its centre.
    void WaitUntilShown(XWindowId window, const std::string& title, uint32_t rgb, bool framed) const;

    _XDisplay* display_;
    std::vector<XWindowId> windows_;
    std::vector<int> heldKeycodes_;
    bool buttonHeld_ = false;
    std::vector<std::pair<int, std::vector<XKeysym>>> changedKeycodes_;
    // The modifier map before the first move: keycodes per modifier, then the keycodes.
    int savedKeysPerModifier_ = 0;
    std::vector<unsigned char> savedModifierMap_;
};

}  // namespace velmora::test_support
