// How FileOpener starts a file's application on Windows: the shell opens the
// file as its type is registered, and a folder in Explorer, as Explorer does.
#include "launch/file_opener.h"

#include "platform/program_folder.h"

namespace velmora {

bool FileOpener::OpenFolder(const std::string& folder)
{
    return OpenIn(std::nullopt, folder);
}

// `application` names the program the type is registered with, for the
// failure's message; the shell itself finds it.
bool FileOpener::OpenIn(const std::optional<ApplicationEntry>& application, const std::string& path)
{
    const LaunchOutcome outcome = collaborators_.processLauncher.Launch({{path}, ProgramFolder()});
    switch (outcome) {
    case LaunchOutcome::Started:
        return true;
    case LaunchOutcome::NoAssociation:
        ShowNoApplication(path);
        return false;
    default:
        ShowStartFailure(path, outcome, application ? application->exec : path);
        return false;
    }
}

}  // namespace velmora
