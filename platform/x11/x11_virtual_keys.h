#pragma once

#include <cstdint>

#include "platform/x11/x11_headers.h"

namespace velmora {

// The keysym a Windows virtual-key code stands for; kNoSymbol when none does.
KeySym KeysymOfVirtualKey(int32_t virtualKey);

}  // namespace velmora
