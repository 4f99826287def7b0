#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <random>
#include <utility>

namespace velmora {
namespace {

// Closes the descriptor it holds when it goes; Release() hands the closing over.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return true;
}

// A new file beside `target`, hidden, with a name no other writer uses; created
// with 0666 so that the user's umask decides who may read it.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& created) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            created = candidate;
            return fd;
        }
    }
    return -1;
}

// A symbolic link (a settings file kept elsewhere) is written through, not
// replaced, also when what it points to does not exist yet.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
    // As many links in a row as the system itself follows.
    constexpr int kMostLinks = 40;
    std::filesystem::path target = path;
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) {
            return target;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return target;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// Overwrites the file where it is, for a folder that takes no new file. The
// space is claimed before the first byte changes, so a full disk leaves the
// old content whole.
bool WriteInPlace(const std::filesystem::path& target, const std::string& text) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        return false;
    }
    const auto size = static_cast<off_t>(text.size());
    if (const int claimed = size > 0 ? ::posix_fallocate(file.Get(), 0, size) : 0; claimed == ENOSPC || claimed == EFBIG) {
        return false;
    }
    return WriteAll(file.Get(), text) && ::ftruncate(file.Get(), size) == 0 && ::fsync(file.Get()) == 0 &&
           ::close(file.Release()) == 0;
}

}  // namespace

SettingsFileContent ReadSettingsFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {SettingsFileContent::State::Missing, {}};
    }
    if (error) {
        return {SettingsFileContent::State::Unreadable, {}};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return {SettingsFileContent::State::NotAFile, {}};
    }
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0) {
        return {SettingsFileContent::State::Unreadable, {}};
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
            return {SettingsFileContent::State::Unreadable, {}};
        }
        if (got == 0) {
            return {SettingsFileContent::State::Read, std::move(text)};
        }
        text.append(piece, 0, static_cast<size_t>(got));
    }
}

void CreateSettingsFileIfMissing(const std::string& path) {
    // O_EXCL never truncates a file that appeared meanwhile.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool ReplaceSettingsFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target = WriteTarget(path);
    std::filesystem::path temporary;
    FileDescriptor file(CreateTemporaryBeside(target, temporary));
    if (file.Get() < 0) {
        // A folder that is not ours to write (a shared configuration, say) may
        // still hold a settings file that we may write.
        return WriteInPlace(target, text);
    }
    struct stat existing {};
    const bool keepMode = ::stat(target.c_str(), &existing) == 0;
    const bool written = WriteAll(file.Get(), text) && (!keepMode || ::fchmod(file.Get(), existing.st_mode & 07777) == 0) &&
                         ::fsync(file.Get()) == 0 && ::close(file.Release()) == 0 &&
                         ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new content is in place either way.
    FileDescriptor folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        ::fsync(folder.Get());
    }
    return true;
}

}  // namespace velmora
