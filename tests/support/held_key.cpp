/*
 * Finds out who holds a key by trying to grab it and reading the X error that follows.
 */
#include "tests/support/held_key.h"

#include "platform/x11/x11_error_trap.h"

namespace velmora::test_support {

bool HeldByAnotherClient(TestDisplay& display, XKeysym keysym, unsigned modifierMask)
{
    const auto keycode = static_cast<KeyCode>(display.KeycodeOf(keysym));
    X11ErrorTrap trap(display.Get());
    XGrabKey(display.Get(), keycode, modifierMask, display.Root(), False, GrabModeAsync, GrabModeAsync);
    // XGrabKey itself does not report a refusal; the error arrives later, hence the sync. Errors
    // other than BadAccess count as not held.
    if (trap.SyncFailed()) {
        return trap.ErrorCode() == BadAccess;
    }
    XUngrabKey(display.Get(), keycode, modifierMask, display.Root());
    // Pushes the queued ungrab to the server before the caller goes on.
    XSync(display.Get(), False);
    return false;
}

}  // namespace velmora::test_support
