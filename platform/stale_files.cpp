/*
 * Deletes old leftovers from a folder: regular files of this user whose name the caller's
 * predicate accepts and whose last change lies more than kLeftoverAge back. Failures are passed
 * over silently.
 */
#include "platform/stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

namespace velmora {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

void RemoveStaleFiles(const std::string& folder, const std::function<bool(std::string_view name)>& isLeftover)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.c_str()));
    if (directory == nullptr) {
        return;
    }
    // Belongs to the directory stream, which closes it. Checks and removals relative to it stay in
    // this folder even if its path is renamed meanwhile.
    const int descriptor = ::dirfd(directory.get());
    const std::time_t latest = std::time(nullptr) - std::chrono::seconds(kLeftoverAge).count();
    while (const dirent* entry = ::readdir(directory.get())) {
        if (!isLeftover(entry->d_name)) {
            continue;
        }
        struct stat file {};
        // A symbolic link is examined itself, not its target, so it is no regular file and stays.
        if (::fstatat(descriptor, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode)
            && file.st_uid == ::geteuid() && file.st_mtime < latest) {
            // One that another start removed meanwhile is gone all the same.
            ::unlinkat(descriptor, entry->d_name, 0);
        }
    }
}

}  // namespace velmora
