// How FileOpener starts a file's application on a desktop of XDG entries.
#include "launch/file_opener.h"

#include "launch/exec_line.h"
#include "platform/program_folder.h"

namespace velmora {

namespace {

// Debian's name for the user's terminal emulator; every one it stands for
// runs the program and arguments that follow "-e".
const char* const kTerminalEmulator = "x-terminal-emulator";
// The MIME type of folders, whose default application is the file manager.
const char* const kFolderMimeType = "inode/directory";

std::optional<std::vector<std::string>> CommandFor(const ApplicationEntry& application, const std::string& path)
{
    std::optional<std::vector<std::string>> command =
        ExpandExecLine(application.exec, {.path = path,
                                          .uri = FileUri(path),
                                          .icon = application.icon,
                                          .name = application.name,
                                          .location = application.location});
    if (command && application.terminal) {
        command->insert(command->begin(), {kTerminalEmulator, "-e"});
    }
    return command;
}

}  // namespace

bool FileOpener::OpenFolder(const std::string& folder)
{
    return OpenIn(collaborators_.mimeAssociations.DefaultApplicationFor(kFolderMimeType), folder);
}

bool FileOpener::OpenIn(const std::optional<ApplicationEntry>& application, const std::string& path)
{
    const bool activatable = application && application->dbusActivatable && !application->id.empty();
    if (activatable && collaborators_.applicationActivator.Open(application->id, FileUri(path))) {
        return true;
    }
    // The Exec line stays the way in when the bus cannot start the application.
    const std::optional<std::vector<std::string>> command =
        application ? CommandFor(*application, path) : std::nullopt;
    if (!command) {
        if (activatable && application->exec.empty()) {
            ShowStartFailure(path, LaunchOutcome::OtherFailure, application->id);
        } else {
            ShowNoApplication(path);
        }
        return false;
    }

    const std::string workingFolder =
        application->workingFolder.empty() ? ProgramFolder() : application->workingFolder;
    const LaunchOutcome outcome = collaborators_.processLauncher.Launch({*command, workingFolder});
    if (outcome == LaunchOutcome::Started) {
        return true;
    }
    ShowStartFailure(path, outcome, command->front());
    return false;
}

}  // namespace velmora
