/*
 * Lists the places offered as drives and finds which one a path belongs to. ReachableDrives puts
 * the root and the home folder first, then Qt's mounted volumes that pass IsUserVolume and
 * IsEnterable; DriveOf matches a path against such a list by text alone, without touching the
 * disk.
 */
#include "naming/reachable_drives.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace velmora {

namespace {

bool IsUserVolume(const QStorageInfo& volume)
{
    const QString device = QString::fromUtf8(volume.device());
    const QString type = QString::fromUtf8(volume.fileSystemType());
    // A device path marks a disk; network shares are known by their file system type instead. A
    // tmpfs mount has neither and is left out.
    const bool disk = device.startsWith("/dev/");
    const bool network = type.startsWith("nfs") || type == "cifs" || type.startsWith("smb") ||
                         type.startsWith("fuse.");
    if (!disk && !network) {
        return false;
    }
    // The system's own mounts are no place for captures.
    const QString path = volume.rootPath();
    for (const char* systemFolder : {"/proc", "/sys", "/dev", "/boot", "/snap", "/run", "/etc", "/var/lib"}) {
        const QString folder = systemFolder;
        if (path == folder || path.startsWith(folder + "/")) {
            // Removable media may be mounted below /run, so "/run/media/user/stick" passes
            // although "/run" matches; "/boot/efi" does not.
            return path.startsWith("/run/media/");
        }
    }
    return true;
}

bool IsEnterable(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool IsOnDrive(const std::string& path, const std::string& drive)
{
    // The root already ends in "/", so the test below would miss "/home".
    if (drive == "/") {
        return !path.empty() && path.front() == '/';
    }
    // Asking for a "/" right after the drive keeps "/mnt/ab" off the drive "/mnt/a".
    return path == drive || (path.size() > drive.size() && path.compare(0, drive.size(), drive) == 0 &&
                             path[drive.size()] == '/');
}

}  // namespace

std::vector<std::string> ReachableDrives()
{
    std::vector<std::string> drives = {"/"};
    const QString home = QDir::homePath();
    if (home != "/" && IsEnterable(home)) {
        drives.push_back(home.toStdString());
    }
    std::vector<std::string> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && IsUserVolume(volume) && IsEnterable(volume.rootPath())) {
            volumes.push_back(volume.rootPath().toStdString());
        }
    }
    std::sort(volumes.begin(), volumes.end());
    for (const std::string& volume : volumes) {
        // The root, and a home folder with its own mount, are volumes too and stand in the list
        // already.
        if (std::find(drives.begin(), drives.end(), volume) == drives.end()) {
            drives.push_back(volume);
        }
    }
    return drives;
}

std::string DriveOf(const std::string& path, const std::vector<std::string>& drives)
{
    std::string best = "/";
    for (const std::string& drive : drives) {
        if (IsOnDrive(path, drive) && drive.size() > best.size()) {
            best = drive;
        }
    }
    return best;
}

}  // namespace velmora
