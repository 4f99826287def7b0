/*
 * Wraps XGetWindowProperty so that callers get a copied vector and never have to free Xlib's
 * buffer.
 */
#include "platform/x11/x11_window_property.h"

#include "platform/x11/x11_error_trap.h"

namespace velmora {

std::optional<std::vector<unsigned long>> ReadProperty32(Display* display, Window window, Atom property, Atom type,
                                                         long maxItems)
{
    X11ErrorTrap trap(display);
    Atom actualType = 0;  // None: no such property
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format,
                                          &count, &remaining, &data);
    std::optional<std::vector<unsigned long>> items;
    // Success alone proves little: a property that is missing or of another type also returns it,
    // and actualType tells them apart. A property that is set but empty gives an empty vector, not
    // nullopt.
    if (status == Success && !trap.Failed() && actualType == type && format == 32 && data != nullptr) {
        // Format-32 data comes as an array of long, whatever long's size.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.emplace(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

}  // namespace velmora
