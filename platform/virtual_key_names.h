#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/key_chord.h"

namespace velmora {

// A hotkey as the settings file stores it: the modifier flags and the
// virtual-key code of the Windows hotkey service.
namespace stored_modifier {
inline constexpr int32_t Alt = 1;
inline constexpr int32_t Control = 2;
inline constexpr int32_t Shift = 4;
inline constexpr int32_t Windows = 8;
// Asks not to repeat a held key, which no hotkey here does anyway.
inline constexpr int32_t NoRepeat = 0x4000;
}  // namespace stored_modifier

// The chord a stored hotkey stands for. Values that make no hotkey, a flag of
// no modifier or a code of no key with one plain meaning on every layout,
// give a chord without key, which no desktop binds.
KeyChord KeyChordOfStoredHotkey(int32_t modifierFlags, int32_t virtualKey);

// The virtual-key code a keyboard sends for the chord's key (for "Print",
// the print-screen key's, not the old print key's); nothing for a key that
// has none.
std::optional<int32_t> VirtualKeyOfKeysym(const std::string& keysym);

}  // namespace velmora
