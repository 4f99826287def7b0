/*
 * Holds one fake for each service and bundles them into the AppServices that the main window is
 * built from. A fixture derives from it, calls Services() with the path of a settings file, and
 * then arranges and reads the same fakes the window works with.
 */
#pragma once

#include <string>
#include <utility>

#include "app/app_services.h"
#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_capture_requests.h"
#include "tests/fakes/fake_clipboard.h"
#include "tests/fakes/fake_desktop_notifications.h"
#include "tests/fakes/fake_hotkey_service.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_mime_associations.h"
#include "tests/fakes/fake_process_launcher.h"
#include "tests/fakes/fake_screen_capture.h"
#include "tests/fakes/fake_system_sound.h"
#include "tests/fakes/fake_window_attention.h"

namespace velmora::test_support {

// Fakes for every service the main window uses, for the tests' fixtures to
// derive from.
class FakeAppServices {
protected:
    AppServices Services(std::string settingsFile)
    {
        // The values are matched by position, so their order has to follow AppServices.
        return {boxes,         sound,           hotkeys,         captureRequests,      screen,
                attention,     clipboard,       mimeAssociations, processLauncher, applicationActivator,
                notifications, std::move(settingsFile)};
    }

    // Protected members stay within reach of test bodies, since TEST_F derives each test from the
    // fixture.
    fakes::FakeMessageBoxes boxes;
    fakes::FakeSystemSound sound;
    fakes::FakeHotkeyService hotkeys;
    fakes::FakeCaptureRequests captureRequests;
    fakes::FakeScreenCapture screen;
    fakes::FakeWindowAttention attention;
    fakes::FakeClipboard clipboard;
    fakes::FakeMimeAssociations mimeAssociations;
    fakes::FakeProcessLauncher processLauncher;
    fakes::FakeApplicationActivator applicationActivator;
    fakes::FakeDesktopNotifications notifications;
};

}  // namespace velmora::test_support
