/*
 * Copies the server's keysym table and modifier map into vectors once, then answers lookups from
 * them without another request. Both are flat tables, one row per keycode and one row per
 * modifier, and Produces is the test that both lookups share. If the server gives no table, its
 * vector stays empty and the lookups find nothing.
 */
#include "platform/x11/x11_keyboard_map.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr int kModifierCount = 8;
// Group 1, levels 1 and 2: what the key gives without AltGr or a second layout.
constexpr int kColumnsLooked = 2;

}  // namespace

X11KeyboardMap::X11KeyboardMap(Display* display)
{
    XDisplayKeycodes(display, &minKeycode_, &maxKeycode_);
    // Both ends count: keycodes 8 to 255 make 248 rows.
    const int count = maxKeycode_ - minKeycode_ + 1;
    if (count > 0) {
        KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode_), count,
                                              &keysymsPerKeycode_);
        if (keysyms != nullptr) {
            keysyms_.assign(keysyms, keysyms + count * keysymsPerKeycode_);
            XFree(keysyms);
        }
    }
    if (XModifierKeymap* modifiers = XGetModifierMapping(display)) {
        keycodesPerModifier_ = modifiers->max_keypermod;
        modifierKeycodes_.assign(modifiers->modifiermap,
                                 modifiers->modifiermap + kModifierCount * keycodesPerModifier_);
        XFreeModifiermap(modifiers);
    }
}

bool X11KeyboardMap::Produces(KeyCode keycode, KeySym keysym) const
{
    if (keycode < minKeycode_ || keycode > maxKeycode_ || keysyms_.empty()) {
        return false;
    }
    const auto row = static_cast<size_t>((keycode - minKeycode_) * keysymsPerKeycode_);
    for (int column = 0; column < std::min(keysymsPerKeycode_, kColumnsLooked); ++column) {
        const KeySym produced = keysyms_[row + static_cast<size_t>(column)];
        KeySym lower = kNoSymbol;
        KeySym upper = kNoSymbol;
        // Lets a key whose row lists only XK_A answer to XK_a too. For a symbol without case,
        // lower is the symbol itself.
        XConvertCase(produced, &lower, &upper);
        if (produced == keysym || lower == keysym) {
            return true;
        }
    }
    return false;
}

std::vector<KeyCode> X11KeyboardMap::KeycodesFor(KeySym keysym) const
{
    std::vector<KeyCode> keycodes;
    if (keysym == kNoSymbol) {
        return keycodes;
    }
    // An int counter, because a KeyCode is one byte and would wrap after 255 and never end the
    // loop.
    for (int keycode = minKeycode_; keycode <= maxKeycode_; ++keycode) {
        if (Produces(static_cast<KeyCode>(keycode), keysym)) {
            keycodes.push_back(static_cast<KeyCode>(keycode));
        }
    }
    return keycodes;
}

unsigned X11KeyboardMap::ModifierMaskOf(KeySym keysym) const
{
    for (int modifier = 0; modifier < kModifierCount; ++modifier) {
        for (int slot = 0; slot < keycodesPerModifier_; ++slot) {
            // With 4 slots per modifier, row 6 takes up entries 24 to 27. Unused slots hold 0,
            // which is no keycode.
            const KeyCode keycode = modifierKeycodes_[static_cast<size_t>(modifier * keycodesPerModifier_ + slot)];
            if (keycode != 0 && Produces(keycode, keysym)) {
                // Rows come in the order of the mask bits, Shift first, so row 6 gives 0x40,
                // Mod4Mask. The lowest matching modifier wins.
                return 1U << modifier;
            }
        }
    }
    return 0;
}

}  // namespace velmora
