#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The xkb keysym name ("Print", "F12", "a", "KP_Add") of the key a Windows
// virtual-key code stands for; empty when none does. Back ends that speak of
// keys by keysym start from here.
std::string KeysymNameOfVirtualKey(int32_t virtualKey);

}  // namespace velmora
