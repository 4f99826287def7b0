#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <random>
#include <string_view>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/stale_files.h"
#include "settings/settings_file_names.h"

namespace velmora {
namespace {

std::error_code SystemError(int error) {
    return {error, std::system_category()};
}

// What the last failed call left in errno.
std::error_code LastError() {
    return SystemError(errno);
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result == 0) {
            // A write that takes nothing and says nothing: the disk has no room.
            errno = ENOSPC;
        }
        if (result <= 0) {
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return true;
}

std::string FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

// A new file in the folder beside `name`, hidden, with a name no other writer
// uses, which `created` receives; created with 0666 so that the user's umask
// decides who may read it.
int CreateTemporaryBeside(int folder, const std::string& name, std::string& created) {
    std::random_device random;
    const std::string head = TemporaryHead(name, ::fpathconf(folder, _PC_NAME_MAX));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate = TemporaryName(head, random());
        const int fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            created = candidate;
            return fd;
        }
    }
    return -1;
}

// Overwrites the file where it is, for a folder that takes no new file. The
// space is claimed before the first byte changes, so a full disk leaves the
// old content whole.
std::error_code WriteInPlace(const std::filesystem::path& target, const std::string& text) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        return LastError();
    }
    const auto size = static_cast<off_t>(text.size());
    if (const int claimed = size > 0 ? ::posix_fallocate(file.Get(), 0, size) : 0; claimed == ENOSPC || claimed == EFBIG) {
        return SystemError(claimed);
    }
    if (!WriteAll(file.Get(), text) || ::ftruncate(file.Get(), size) != 0 || ::fsync(file.Get()) != 0 ||
        ::close(file.Release()) != 0) {
        return LastError();
    }
    return {};
}

}  // namespace

SettingsFileContent ReadSettingsFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {SettingsFileContent::State::Missing, {}, {}};
    }
    if (error) {
        return {SettingsFileContent::State::Unreadable, {}, error};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        // What opening it for writing would meet.
        const int refusal = status.type() == std::filesystem::file_type::directory ? EISDIR : EINVAL;
        return {SettingsFileContent::State::NotAFile, {}, SystemError(refusal)};
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0) {
        return {SettingsFileContent::State::Unreadable, {}, LastError()};
    }
    // Read in large pieces: the file may be far larger than the program writes it.
    std::string text;
    std::string piece(std::max<size_t>(static_cast<size_t>(opened.st_size) + 1, 65536), '\0');
    for (;;) {
        const ssize_t got = ::read(file.Get(), piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {SettingsFileContent::State::Unreadable, {}, LastError()};
        }
        if (got == 0) {
            return {SettingsFileContent::State::Read, std::move(text), {}};
        }
        text.append(piece, 0, static_cast<size_t>(got));
    }
}

std::error_code ReplaceSettingsFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target = SettingsWriteTarget(path);
    const std::string name = target.filename().string();
    // Names relative to the folder: a path near the system's longest is no
    // longer refused for the temporary name's sake.
    const FileDescriptor folder(::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string temporary;
    FileDescriptor file(folder.Get() < 0 ? -1 : CreateTemporaryBeside(folder.Get(), name, temporary));
    if (file.Get() < 0) {
        // A folder that is not ours to write (a shared configuration, say) may
        // still hold a settings file that we may write.
        return WriteInPlace(target, text);
    }
    struct stat existing {};
    const bool keepMode = ::fstatat(folder.Get(), name.c_str(), &existing, 0) == 0;
    const bool written = WriteAll(file.Get(), text) && (!keepMode || ::fchmod(file.Get(), existing.st_mode & 07777) == 0) &&
                         ::fsync(file.Get()) == 0 && ::close(file.Release()) == 0 &&
                         ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) == 0;
    if (!written) {
        const std::error_code error = LastError();
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return error;
    }
    // Make the rename itself durable; the new content is in place either way.
    const FileDescriptor synced(::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.Get() >= 0) {
        ::fsync(synced.Get());
    }
    return {};
}

void RemoveLeftoverSettingsFiles(const std::string& path) {
    const std::filesystem::path target = SettingsWriteTarget(path);
    const std::string folder = FolderOf(target);
    const std::string head = TemporaryHead(target.filename().string(), ::pathconf(folder.c_str(), _PC_NAME_MAX));
    RemoveStaleFiles(folder, [&head](std::string_view name) { return IsTemporaryOf(name, head); });
}

}  // namespace velmora
