#pragma once

#include "tests/support/test_display.h"

namespace velmora::test_support {

// Whether another client holds the key with exactly these modifiers, as the
// server says: the display's own grab of it is refused with BadAccess. A grab
// granted instead is given back at once, so a program that has not yet taken
// the key may still lose it to this probe: ask only when the key should be held.
bool HeldByAnotherClient(TestDisplay& display, XKeysym keysym, unsigned modifierMask);

}  // namespace velmora::test_support
