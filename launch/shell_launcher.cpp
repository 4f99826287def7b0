/*
 * Opens a file in the application its type is associated with. RelShellExecute looks the
 * application up, first asks it over D-Bus when its entry allows that, and otherwise turns the
 * entry's Exec line into a command for the process launcher. When no route works, a message box is
 * shown before false is returned; a failed D-Bus attempt shows nothing by itself while an Exec
 * line can still be tried.
 */
#include "launch/shell_launcher.h"

#include "launch/associated_application.h"
#include "launch/exec_line.h"
#include "platform/program_folder.h"

namespace velmora {

namespace {

// Debian's name for the user's terminal emulator; every one it stands for
// runs the program and arguments that follow "-e".
const char* const kTerminalEmulator = "x-terminal-emulator";

std::string LaunchFailureDetail(int launchResult, const std::string& executable)
{
    switch (launchResult) {
    case launch_result::OutOfResources:
        return "アプリケーションを起動するためのメモリまたはリソースが足りません。";
    case launch_result::FileNotFound:
    case launch_result::PathNotFound:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' が見つかりません。";
    case launch_result::AccessDenied:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' にアクセスできません。";
    case launch_result::BadFormat:
        return "アプリケーションの実行ファイルは無効な形式です。";
    // Any other result has no detail: the message then ends after its first sentence and the blank
    // line.
    default:
        return {};
    }
}

// nullopt comes from ExpandExecLine and is passed on, so that the caller can report that there is
// no command to run.
std::optional<std::vector<std::string>> CommandFor(const ApplicationEntry& application, const std::string& path)
{
    std::optional<std::vector<std::string>> command =
        ExpandExecLine(application.exec, {.path = path,
                                          .uri = FileUri(path),
                                          .icon = application.icon,
                                          .name = application.name,
                                          .location = application.location});
    if (command && application.terminal) {
        // The terminal goes in front of the finished command: {"vim", "a.txt"} becomes
        // {"x-terminal-emulator", "-e", "vim", "a.txt"}, so front() is then the terminal and not
        // the application.
        command->insert(command->begin(), {kTerminalEmulator, "-e"});
    }
    return command;
}

}  // namespace

ShellLauncher::ShellLauncher(Collaborators collaborators) : collaborators_(collaborators) {}

bool ShellLauncher::RelShellExecute(const std::string& path)
{
    const std::optional<ApplicationEntry> application = GetAssociatedApplication(collaborators_.mimeAssociations, path);
    // D-Bus activation addresses the application by its id, so an entry without one goes straight
    // to the Exec line.
    const bool activatable = application && application->dbusActivatable && !application->id.empty();
    if (activatable && collaborators_.applicationActivator.Open(application->id, FileUri(path))) {
        return true;
    }
    // The Exec line stays the way in when the bus cannot start the application.
    const std::optional<std::vector<std::string>> command =
        application ? CommandFor(*application, path) : std::nullopt;
    if (!command) {
        // With no Exec line the bus was the one way to start it, so the failure names the id;
        // there is no executable to name.
        if (activatable && application->exec.empty()) {
            ShowStartFailure(path, launch_result::OtherFailure, application->id);
        } else {
            ShowPlainMessage("'" + path + "' に関連付けられた" + "アプリケーションを取得できませんでした！");
        }
        return false;
    }

    const std::string workingFolder =
        application->workingFolder.empty() ? ProgramFolder() : application->workingFolder;
    const int result = collaborators_.processLauncher.Launch({*command, workingFolder});
    // A result above FailureLimit counts as started; FailureLimit itself is still a failure.
    if (result > launch_result::FailureLimit) {
        return true;
    }
    ShowStartFailure(path, result, command->front());
    return false;
}

void ShellLauncher::ShowStartFailure(const std::string& path, int launchResult, const std::string& executable)
{
    ShowPlainMessage("'" + path + "'を起動できません！" + "\r\n\r\n" + LaunchFailureDetail(launchResult, executable));
}

void ShellLauncher::ShowPlainMessage(const std::string& text)
{
    collaborators_.messageBoxes.ShowMessage(text, "Velmora", MessageIcon::None);
}

}  // namespace velmora
