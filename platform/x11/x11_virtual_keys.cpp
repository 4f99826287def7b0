/*
 * Maps a virtual-key code to a keysym by name; an unknown name gives NoSymbol.
 */
#include "platform/x11/x11_virtual_keys.h"

#include "platform/virtual_key_names.h"

namespace velmora {

KeySym KeysymOfVirtualKey(int32_t virtualKey)
{
    const std::string name = KeysymNameOfVirtualKey(virtualKey);
    return name.empty() ? kNoSymbol : XStringToKeysym(name.c_str());
}

}  // namespace velmora
