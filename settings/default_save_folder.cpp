/*
 * Chooses between the folder that holds the program and the user's pictures folder. The program's
 * folder must pass two tests, that it is the user's own and that it lies under no root of
 * installed programs. The second test compares path names part by part, without looking at the
 * disk.
 */
#include "settings/default_save_folder.h"

#include <filesystem>
#include <initializer_list>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/program_folder.h"
#include "platform/utf8_path.h"
#include "settings/user_folders.h"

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
    // The configured folder may never have been created, so it counts only when it exists.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return WithTrailingSlash(PathText(pictures));
    }
    return WithTrailingSlash(PathText(QDir::homePath()));
}

// A trailing slash leaves an empty last part, which would fail the comparison in IsUnder:
// "/opt/app/" becomes "/opt/app" here, while "/" stays as it is.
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
    // An empty root has no parts, so the loop below would accept every folder for it.
    if (!normalRoot.is_absolute()) {
        return false;
    }
    auto inFolder = normalFolder.begin();
    // Whole parts are compared, so "/usr/local2" is not under "/usr/local".
    for (const auto& part : normalRoot) {
        if (inFolder == normalFolder.end() || *inFolder != part) {
            return false;
        }
        ++inFolder;
    }
    return true;
}

bool HoldsInstalledPrograms(const std::string& folder, const std::string& installPrefix)
{
    for (const std::filesystem::path& root : InstalledProgramRoots(installPrefix)) {
        if (IsUnder(Utf8Path(folder), root)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DefaultSaveFolder()
{
    return DefaultSaveFolderFor(ProgramFolder(), kInstallPrefix);
}

std::string DefaultSaveFolderFor(const std::string& programFolder, const std::string& installPrefix)
{
    // The folder is returned as it was given; only the fallback adds a trailing slash.
    if (IsUsersOwnFolder(programFolder) && !HoldsInstalledPrograms(programFolder, installPrefix)) {
        return programFolder;
    }
    return PicturesFolder();
}

}  // namespace velmora
