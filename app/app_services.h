#pragma once

#include <string>

#include "platform/application_activator.h"
#include "platform/capture_requests.h"
#include "platform/clipboard.h"
#include "platform/desktop_notifications.h"
#include "platform/hotkey_service.h"
#include "platform/message_boxes.h"
#include "platform/mime_associations.h"
#include "platform/process_launcher.h"
#include "platform/screen_capture.h"
#include "platform/system_sound.h"
#include "platform/window_attention.h"

namespace velmora {

// The platform back ends the program's windows work through, made once by the
// program's entry and outliving every window.
struct AppServices {
    MessageBoxes& messageBoxes;
    SystemSound& systemSound;
    HotkeyService& hotkeys;
    // The captures `velmora --capture` hands over, which run as presses of their hotkeys.
    CaptureRequests& captureRequests;
    ScreenCapture& screenCapture;
    WindowAttention& windowAttention;
    Clipboard& clipboard;
    const MimeAssociations& mimeAssociations;
    ProcessLauncher& processLauncher;
    ApplicationActivator& applicationActivator;
    DesktopNotifications& desktopNotifications;
    // The settings file every batch of the store opens.
    std::string settingsFile;
};

}  // namespace velmora
