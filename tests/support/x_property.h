#pragma once

#include <vector>

struct _XDisplay;

namespace velmora::test_support {

// Window properties as the tests and the benchmarks read them: apart from the
// program's own reader, so that no test checks the program with its code.
// Ids are Xlib's, without its headers (whose macros clash with the code under test).

// True when the window has the property, of whatever type.
bool HasWindowProperty(_XDisplay* display, unsigned long window, const char* name);

// The items of the window's format-32 property of the type, at most maxItems;
// none when it is unset or of another type or format.
std::vector<unsigned long> WindowProperty32(_XDisplay* display, unsigned long window, const char* name,
                                            unsigned long type, long maxItems = 1024);

// The first item of such a property, or 0 when it has none.
unsigned long WindowProperty32Item(_XDisplay* display, unsigned long window, const char* name, unsigned long type);

}  // namespace velmora::test_support
