// The program's entry on Windows.
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_window_run.h"
#include "app/message_log.h"
#include "platform/application_id.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_translation.h"
#include "platform/win32/no_application_bus.h"
#include "platform/win32/no_notification_server.h"
#include "platform/win32/shell_associations.h"
#include "platform/win32/shell_launcher.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_single_instance.h"
#include "settings/settings_location.h"
#include "widgets/ui_font.h"

namespace {

// The arguments as UTF-8, read from the wide command line whatever the code page.
std::vector<std::string> Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    // The array comes as one allocated block, so a single LocalFree after the copying releases it
    // with its strings.
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        // With no arguments the parser chooses Run, so the program starts normally if the split
        // fails.
        return arguments;
    }
    // Starts at 1 because the first entry is the program's name, which ParseCommandLine does not
    // expect.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(velmora::Utf8OfWide(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace

// Settles the command line first, then the claim to be the only instance, and only then makes the
// back ends and runs the window. The objects are locals destroyed in reverse order, so each one
// must be declared after those it refers to.
int main(int argc, char** argv)
{
    using namespace velmora;

    // The options come from Arguments, not argv, which serves QApplication alone.
    const CommandLine commandLine = ParseCommandLine(Arguments());
    if (const std::optional<int> exitCode = AnswerWithoutRunning(commandLine, std::cout, std::cerr)) {
        return *exitCode;
    }
    // Refused before the instance is claimed, so a running program is not disturbed.
    if (commandLine.action == CommandLine::Action::Capture) {
        std::cerr << "velmora: velmora --capture は Windows では使えません\n";
        return 1;
    }

    // Has to exist before the font, the translation and the message boxes below are used.
    QApplication application(argc, argv);
    // The title names the window class and captions the program's message boxes.
    QApplication::setApplicationName("Velmora");
    QApplication::setFont(UiFont());
    InstallQtTranslation(application);

    // Made before the claim so that a failed claim can be reported in a box.
    QtMessageBoxes shownBoxes;
    LoggedMessageBoxes messageBoxes(shownBoxes);
    // Before any hotkey, window or box: a second start only hands over to the first.
    Win32SingleInstance instance(VELMORA_APPLICATION_ID);
    // Three ways out: another instance is running, which is no error and exits with 0; the claim
    // throws, which is shown and exits with 1; or this start goes on.
    try {
        if (instance.ClaimSession() == Win32SingleInstance::Claim::AlreadyRunning) {
            return 0;
        }
    } catch (const std::exception& error) {
        ShowError(messageBoxes, UserMessageOf(error));
        return 1;
    }

    // Made only once the claim has succeeded, so a second start returns without creating them.
    Win32Platform platform;
    const ShellAssociations associations;
    ShellLauncher launcher;
    NoApplicationBus noBus;
    NoNotificationServer noNotifications;
    // Filled by position, so the order must follow the members of AppServices; `instance` takes
    // the place of captureRequests. Apart from the settings path the members are references, so
    // the objects above must outlive the window.
    const AppServices services{messageBoxes,     platform.Sound(),  platform.Hotkeys(),
                               instance,         platform.Screen(), platform.Attention(),
                               platform.SystemClipboard(), associations, launcher,
                               noBus,            noNotifications,   SettingsFileLocation()};
    // The lambda holds `instance` by reference, which is sound because `instance` lives until main
    // returns.
    return RunMainWindow(services, platform, [&instance](std::function<void()> bringToFront) {
        instance.SetActivationHandler(std::move(bringToFront));
    });
}
