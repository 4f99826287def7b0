#pragma once

#include <memory>
#include <string>

#include "platform/hotkey_service.h"
#include "platform/screen_grabber.h"
#include "platform/system_sound.h"

namespace velmora {

struct X11Options {
    // Empty: the display named by $DISPLAY.
    std::string displayName;
    // false: read the screen with XGetImage even where MIT-SHM is offered.
    bool useSharedMemory = true;
};

// The X11 back ends of the platform interfaces, on one connection of their own.
class X11Platform {
public:
    // Needs no Qt application yet, so that a missing display can be reported
    // before the toolkit tries it. Throws PlatformError "cannot open display ...".
    static std::unique_ptr<X11Platform> Open(const X11Options& options = {});
    ~X11Platform();
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    ScreenGrabber& Grabber();
    SystemSound& Sound();
    // Made at the first call, which needs the Qt application: its event loops
    // (the main one, a dialog's, a message box's) deliver the presses.
    HotkeyService& Hotkeys();

private:
    struct Parts;
    explicit X11Platform(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

}  // namespace velmora
