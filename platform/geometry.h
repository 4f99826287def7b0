#pragma once

#include <cstdint>

namespace velmora {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle in root-window (screen) coordinates; right and bottom are exclusive.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace velmora
