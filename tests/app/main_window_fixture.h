#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/app_services.h"
#include "app/main_window.h"
#include "tests/support/control.h"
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

// A main window over fake services and a settings file of its own.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string StoreFile() const;
    void WriteStore(const std::string& text) const;
    std::string StoreText() const;
    // The values of the store file in the order the file holds them: section/name, value.
    std::vector<std::pair<std::string, std::string>> StoredValues() const;

    TfrmMain& MakeWindow();
    // Shows the window and waits until the window manager has framed and mapped it.
    void ShowWindow();
    // Picks the format at the index in the window's format list, as the user does.
    void ChooseFormat(int index);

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
    // The settings file is set once the test has its folder.
    AppServices services{boxes,     sound,           hotkeys,         captureRequests,      screen,
                         attention, clipboard,       mimeAssociations, processLauncher, applicationActivator,
                         notifications, {}};
    std::unique_ptr<TfrmMain> window;

private:
    QTemporaryDir configHome_;
};

}  // namespace velmora::test_support
