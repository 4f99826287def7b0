#include "platform/x11/x11_error_trap.h"

namespace velmora {
namespace {

X11ErrorTrap* innermostTrap = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), firstSerial_(NextRequest(display)), outer_(innermostTrap),
      previousHandler_(XSetErrorHandler(&X11ErrorTrap::Catch))
{
    innermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    innermostTrap = outer_;
    XSetErrorHandler(previousHandler_);
}

bool X11ErrorTrap::SyncFailed()
{
    XSync(display_, False);
    return Failed();
}

int X11ErrorTrap::Catch(Display* display, XErrorEvent* error)
{
    X11ErrorTrap* outermost = nullptr;
    for (X11ErrorTrap* trap = innermostTrap; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display && error->serial >= trap->firstSerial_) {
            if (trap->errorCode_ == Success) {
                trap->errorCode_ = error->error_code;
            }
            return 0;
        }
        outermost = trap;
    }
    // Not a trap's: the handler that was in place before the traps decides,
    // as if they were not there (Qt's once the application runs).
    if (outermost != nullptr && outermost->previousHandler_ != nullptr) {
        return outermost->previousHandler_(display, error);
    }
    return 0;
}

}  // namespace velmora
