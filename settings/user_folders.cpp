#include "settings/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace velmora {

// The system's folders and the snaps', and the user's own ~/.local.
std::vector<std::filesystem::path> InstalledProgramRoots(const std::string& installPrefix)
{
    const std::filesystem::path home = PathText(QDir::homePath());
    return {"/usr", "/bin", "/sbin", "/opt", "/snap", home / ".local", installPrefix};
}

bool IsUsersOwnFolder(const std::string& folder)
{
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The file system's own bytes, whatever the locale makes of them.
std::string PathText(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace velmora
