#include "settings/default_save_folder.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/program_folder.h"

namespace velmora {
namespace {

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

}  // namespace

std::string DefaultSaveFolder()
{
    return DefaultSaveFolderFor(ProgramFolder());
}

std::string DefaultSaveFolderFor(const std::string& programFolder)
{
    if (::access(programFolder.c_str(), W_OK | X_OK) == 0) {
        return programFolder;
    }
    return PicturesFolder();
}

}  // namespace velmora
