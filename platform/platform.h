#pragma once

#include "platform/hotkey_service.h"
#include "platform/screen_capture.h"
#include "platform/system_sound.h"
#include "platform/window_attention.h"

namespace velmora {

// clipboard.h brings Qt's headers, which must come before Xlib's where both are.
class Clipboard;

// The window system's services for the running session, whichever back end
// provides them; chosen once at start (OpenSessionPlatform), with what the
// session offers.
class Platform {
public:
    virtual ~Platform() = default;

    // The first call needs the Qt application: a back end may ask the
    // session bus which of the desktop's services to use.
    virtual ScreenCapture& Screen() = 0;
    virtual WindowAttention& Attention() = 0;
    virtual SystemSound& Sound() = 0;
    // Needs the Qt application from the first copy on.
    virtual Clipboard& SystemClipboard() = 0;
    // Made at the first call, which needs the Qt application: its event loops
    // (the main one, a dialog's, a message box's) deliver the presses.
    virtual HotkeyService& Hotkeys() = 0;
    // Once the main window is shown: what the back end told the toolkit for
    // its first windows it may take back.
    virtual void MainWindowShown() {}
};

}  // namespace velmora
