#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCoreApplication>

#include "app/app_services.h"
#include "app/capture_hand_over.h"
#include "app/command_line.h"
#include "app/main_window_run.h"
#include "app/message_log.h"
#include "app/session_platform.h"
#include "app/single_instance.h"
#include "platform/application_id.h"
#include "platform/dbus/bus_exit_order.h"
#include "platform/dbus/qt_dbus_activator.h"
#include "platform/dbus/qt_dbus_notifications.h"
#include "platform/posix/posix_process_launcher.h"
#include "platform/posix/session_signals.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_translation.h"
#include "platform/xdg/xdg_mime_associations.h"
#include "settings/settings_location.h"
#include "widgets/ui_font.h"

int main(int argc, char** argv)
{
    using namespace velmora;

    // Before anything reaches the session bus.
    MakeTheTypeRegistryOutliveTheBusThread();

    // Before any display connection, so that --help and --version need none.
    const CommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> exitCode = AnswerWithoutRunning(commandLine, std::cout, std::cerr)) {
        return *exitCode;
    }
    if (commandLine.action == CommandLine::Action::Capture) {
        const QCoreApplication handOver(argc, argv);
        return HandOverCapture(commandLine.captureTarget, std::cerr);
    }

    // Before any thread starts, so that every thread leaves them to the event loop.
    BlockSessionSignals();

    // The back ends, made in this one place and handed to the windows.
    std::unique_ptr<Platform> platform;
    try {
        platform = OpenSessionPlatform(CurrentSessionKind());
    } catch (const std::exception& error) {
        std::cerr << "velmora: " << error.what() << '\n';
        return 1;
    }
    QApplication application(argc, argv);
    // The title names the window class and captions the program's message boxes.
    QApplication::setApplicationName("Velmora");
    // Before any window: the desktop, its portals and its notifications know the program by its entry.
    QApplication::setDesktopFileName(VELMORA_APPLICATION_ID);
    QApplication::setFont(UiFont());
    InstallQtTranslation(application);

    // Before any hotkey, window or box: a second start only hands over to the first.
    SingleInstance instance(SettingsFileLocation());
    std::string told;
    const SingleInstance::Claim claim = instance.ClaimSession(told);
    if (!told.empty()) {
        std::cerr << "velmora: " << told << '\n';
    }
    if (claim == SingleInstance::Claim::AlreadyRunning) {
        return 0;
    }

    QtMessageBoxes shownBoxes;
    LoggedMessageBoxes messageBoxes(shownBoxes);
    const XdgMimeAssociations mimeAssociations;
    PosixProcessLauncher processLauncher;
    QtDBusActivator applicationActivator;
    QtDBusNotifications desktopNotifications;
    const AppServices services{messageBoxes,     platform->Sound(),     platform->Hotkeys(),
                               instance,         platform->Screen(),    platform->Attention(),
                               platform->SystemClipboard(), mimeAssociations, processLauncher,
                               applicationActivator, desktopNotifications, SettingsFileLocation()};

    if (const std::string& problem = instance.RequestsProblem(); !problem.empty()) {
        std::cerr << "velmora: velmora --capture は使えません: " << problem << '\n';
    }
    // Another start asked for the window, over the session bus or by a signal.
    return RunMainWindow(services, *platform,
                         [&instance](std::function<void()> bringToFront) {
                             instance.SetActivationHandler(std::move(bringToFront));
                         });
}
