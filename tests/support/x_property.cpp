/*
 * Reads window properties straight through Xlib for the tests. HasWindowProperty and
 * WindowProperty32 call Read, which copies what the server returned into a RawProperty and frees
 * Xlib's buffer; WindowProperty32Item goes through WindowProperty32. A failed request, an unset
 * property and a wrong type all end as an empty result or 0, so a caller cannot tell them apart.
 */
#include "tests/support/x_property.h"

#include <utility>

#include <X11/Xlib.h>

namespace velmora::test_support {
namespace {

struct RawProperty {
    Atom type = None;
    int format = 0;
    std::vector<unsigned long> items;
};

RawProperty Read(Display* display, Window window, const char* name, Atom type, long maxItems)
{
    RawProperty property;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Xlib counts the length in 32-bit units, so maxItems is a number of items only for format 32.
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxItems, False,
                                          type, &property.type, &property.format, &count, &remaining, &data);
    if (status != Success) {
        property.type = None;
    } else if (property.format == 32 && data != nullptr) {
        // Format-32 data comes as an array of long, whatever long's size.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        property.items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return property;
}

}  // namespace

bool HasWindowProperty(Display* display, Window window, const char* name)
{
    // Length 0 fetches no items, yet the server still reports the actual type, which is None when
    // unset.
    return Read(display, window, name, AnyPropertyType, 0).type != None;
}

std::vector<unsigned long> WindowProperty32(Display* display, Window window, const char* name, Atom type,
                                            long maxItems)
{
    RawProperty property = Read(display, window, name, type, maxItems);
    // When the type differs, the server returns the actual type without data.
    return property.type == type ? std::move(property.items) : std::vector<unsigned long>{};
}

unsigned long WindowProperty32Item(Display* display, Window window, const char* name, Atom type)
{
    const std::vector<unsigned long> items = WindowProperty32(display, window, name, type, 1);
    return items.empty() ? 0 : items.front();
}

}  // namespace velmora::test_support
