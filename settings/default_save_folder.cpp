#include "settings/default_save_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/program_folder.h"

namespace velmora {
namespace {

// The prefix this build installs under, set when it is configured.
constexpr char kInstallPrefix[] = VELMORA_INSTALL_PREFIX;

std::string WithTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return WithTrailingSlash(QFile::encodeName(pictures).toStdString());
    }
    return WithTrailingSlash(QFile::encodeName(QDir::homePath()).toStdString());
}

std::filesystem::path Normal(const std::filesystem::path& folder)
{
    const std::filesystem::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// Whether `folder` is `root` or lies below it, by their names.
bool IsUnder(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    const std::filesystem::path normalFolder = Normal(folder);
    const std::filesystem::path normalRoot = Normal(root);
    if (!normalRoot.is_absolute()) {
        return false;
    }
    auto inFolder = normalFolder.begin();
    for (const auto& part : normalRoot) {
        if (inFolder == normalFolder.end() || *inFolder != part) {
            return false;
        }
        ++inFolder;
    }
    return true;
}

// Where programs are installed: the system's folders and the snaps', the
// user's own ~/.local, and this build's install prefix.
bool HoldsInstalledPrograms(const std::string& folder, const std::string& installPrefix)
{
    const std::filesystem::path home = QFile::encodeName(QDir::homePath()).toStdString();
    for (const std::filesystem::path& root : {std::filesystem::path("/usr"), std::filesystem::path("/bin"),
                                              std::filesystem::path("/sbin"), std::filesystem::path("/opt"),
                                              std::filesystem::path("/snap"), home / ".local",
                                              std::filesystem::path(installPrefix)}) {
        if (IsUnder(folder, root)) {
            return true;
        }
    }
    return false;
}

bool IsUsersOwnFolder(const std::string& folder)
{
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string DefaultSaveFolder()
{
    return DefaultSaveFolderFor(ProgramFolder(), kInstallPrefix);
}

std::string DefaultSaveFolderFor(const std::string& programFolder, const std::string& installPrefix)
{
    if (IsUsersOwnFolder(programFolder) && !HoldsInstalledPrograms(programFolder, installPrefix)) {
        return programFolder;
    }
    return PicturesFolder();
}

}  // namespace velmora
