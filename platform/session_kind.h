#pragma once

#include <string_view>

namespace velmora {

enum class SessionKind { X11, Wayland };

// The kind of desktop session from its environment: a Wayland session when it
// names a Wayland display or says it is one; X11 otherwise. Null or empty
// values count as unset.
SessionKind SessionKindOf(const char* waylandDisplay, const char* sessionType);

}  // namespace velmora
