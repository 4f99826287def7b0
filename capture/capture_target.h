#pragma once

#include <cstdint>

namespace velmora {

// Which area a hotkey captures; the value is the hotkey's identifier.
enum class CaptureTarget : int32_t {
    FullScreen = 100,
    ActiveWindow = 101,
    MouseWindow = 102,
};

}  // namespace velmora
