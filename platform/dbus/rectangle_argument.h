#pragma once

#include <cstdint>

#include <QDBusArgument>

namespace velmora {

// A rectangle as D-Bus services pass it, "(iiii)": x, y, width, height,
// handed to `make` as read.
template <typename Make>
auto ReadRectangleArgument(const QDBusArgument& argument, Make make)
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return make(x, y, width, height);
}

}  // namespace velmora
