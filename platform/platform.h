#pragma once

#include <string>

#include "platform/hotkey_service.h"
#include "platform/screen_grabber.h"
#include "platform/system_sound.h"

namespace velmora {

// The window system's services for the running session, whichever back end
// provides them; chosen once at start (OpenSessionPlatform).
class Platform {
public:
    virtual ~Platform() = default;

    virtual ScreenGrabber& Grabber() = 0;
    virtual SystemSound& Sound() = 0;
    // Made at the first call, which needs the Qt application: its event loops
    // (the main one, a dialog's, a message box's) deliver the presses.
    virtual HotkeyService& Hotkeys() = 0;
    // Empty when the screen can be read; otherwise why it cannot, for the user.
    // Every capture then fails with this text and saves nothing.
    virtual std::string CaptureProblem() const = 0;
};

}  // namespace velmora
