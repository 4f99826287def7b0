#pragma once

#include <compare>
#include <string>

namespace velmora {

// A key and the modifiers held with it, as the desktop names them: the key by
// its keysym name ("Print", "F12", "a"); an empty name is no key, a chord that
// no keyboard makes.
struct KeyChord {
    std::string keysym;
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool super = false;

    auto operator<=>(const KeyChord&) const = default;
};

}  // namespace velmora
