#pragma once

#include "platform/x11/x11_headers.h"

namespace velmora {

// Catches the X errors of the requests made on one display while it lives, so
// that they become results instead of Xlib's default reaction (ending the
// program). Traps nest; the innermost trap of the display gets the error.
// Errors no trap owns (another display's, or older requests') go on to the
// handler that was in place before the traps.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request made so far, then
    // tells whether any request since the trap was set failed.
    bool SyncFailed();
    // The first error caught so far (requests with replies report theirs at once).
    bool Failed() const { return errorCode_ != Success; }
    unsigned char ErrorCode() const { return errorCode_; }

private:
    static int Catch(Display* display, XErrorEvent* error);

    Display* display_;
    unsigned long firstSerial_;
    unsigned char errorCode_ = Success;
    X11ErrorTrap* outer_;
    XErrorHandler previousHandler_;
};

}  // namespace velmora
