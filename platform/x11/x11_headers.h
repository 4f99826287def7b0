#pragma once

// The X headers, included in one place. Xlib defines None as a macro, which
// clashes with MessageIcon::None; code here says kNoWindow instead.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

namespace velmora {

inline constexpr Window kNoWindow = None;
inline constexpr KeySym kNoSymbol = NoSymbol;

}  // namespace velmora

#undef None
