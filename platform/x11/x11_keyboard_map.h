#pragma once

#include <vector>

#include "platform/x11/x11_headers.h"

namespace velmora {

// A snapshot of the keyboard's keysyms and modifier map; read anew after the
// server reports a mapping change.
class X11KeyboardMap {
public:
    explicit X11KeyboardMap(Display* display);

    // Every keycode whose first group produces the keysym (letters in either case).
    std::vector<KeyCode> KeycodesFor(KeySym keysym) const;
    // The modifier bit that a key producing the keysym sets; 0 when none does.
    unsigned ModifierMaskOf(KeySym keysym) const;

private:
    bool Produces(KeyCode keycode, KeySym keysym) const;

    int minKeycode_ = 0;
    int maxKeycode_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<KeySym> keysyms_;
    int keycodesPerModifier_ = 0;
    std::vector<KeyCode> modifierKeycodes_;
};

}  // namespace velmora
