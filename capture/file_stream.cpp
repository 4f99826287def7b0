#include "capture/file_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_error.h"

namespace velmora {

namespace {

const char kCannotCreate[] = "ファイル %s を作成できません";
const char kWriteError[] = "ストリームへの書き込みエラー";

std::string CannotCreateMessage(const std::string& path)
{
    std::string message = kCannotCreate;
    message.replace(message.find("%s"), 2, path);
    return message;
}

// The file a link at the path names; the path itself when that cannot be told.
std::string ResolvedTarget(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

// A new file in the folder of the target, under a hidden name that no capture
// and no listing of captures takes; -1 when none can be made.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    static std::mt19937_64 random{std::random_device{}()};
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, ".velmora-%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary = folder + name;
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

}  // namespace

FileStream::FileStream(const std::string& path) : path_(path)
{
    struct stat existing {};
    struct stat link {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    const bool inPlace = exists ? !S_ISREG(existing.st_mode) : ::lstat(path.c_str(), &link) == 0;
    if (inPlace) {
        descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (descriptor_ < 0) {
            throw PlatformError(CannotCreateMessage(path));
        }
        return;
    }
    // A file that could not be opened for writing in place is not replaced either.
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        throw PlatformError(CannotCreateMessage(path));
    }
    target_ = exists ? ResolvedTarget(path) : path;
    descriptor_ = CreateTemporaryBeside(target_, temporary_);
    if (descriptor_ < 0) {
        temporary_.clear();
        throw PlatformError(CannotCreateMessage(path));
    }
    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(descriptor_, existing.st_mode & 07777) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
        RemoveTemporary();
        throw PlatformError(CannotCreateMessage(path));
    }
}

FileStream::~FileStream()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    RemoveTemporary();
}

void FileStream::Write(std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw PlatformError(kWriteError);
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

void FileStream::Commit()
{
    if (descriptor_ < 0) {
        return;
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // Linux closes the descriptor even when close reports EINTR.
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw PlatformError(kWriteError);
    }
    if (!temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            throw PlatformError(CannotCreateMessage(path_));
        }
        temporary_.clear();
    }
}

void FileStream::RemoveTemporary() noexcept
{
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace velmora
