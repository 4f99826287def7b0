#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A symbolic link (a settings file kept elsewhere) is written through, not replaced.
std::filesystem::path WriteTarget(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::canonical(path, error);
        if (!error) {
            return target;
        }
    }
    return path;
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
    std::ifstream file(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad()) {
        return {SettingsFileContent::State::Unreadable, {}};
    }
    return {SettingsFileContent::State::Read, std::move(text)};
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
        return false;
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
