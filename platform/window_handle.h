#pragma once

#include <cstdint>

namespace velmora {

// A native top-level or child window of the window system; None is no window.
enum class WindowHandle : uint64_t { None = 0 };

}  // namespace velmora
