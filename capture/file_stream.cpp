#include "capture/file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "platform/platform_error.h"
#include "platform/stale_files.h"

namespace velmora {

namespace {

const char kCannotCreate[] = "ファイル %s を作成できません";
const char kWriteError[] = "ストリームへの書き込みエラー";
// The hidden temporary name: the head, 16 hexadecimal digits, the tail.
constexpr std::string_view kTemporaryHead = ".velmora-";
constexpr std::string_view kTemporaryTail = ".tmp";
constexpr size_t kTemporaryDigits = 16;

PlatformError CannotCreate(const std::string& path)
{
    std::string message = kCannotCreate;
    message.replace(message.find("%s"), 2, path);
    return PlatformError(message);
}

std::string FirstOf(const PathCandidates& paths)
{
    return paths().value_or(std::string());
}

// The folder of a path, up to and with its last "/"; "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

bool WriteAll(int descriptor, std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// The whole of `from` (read from its start) written to `to`.
bool CopyAll(int from, int to)
{
    uint8_t block[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, block, sizeof block, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        if (!WriteAll(to, {block, static_cast<size_t>(got)})) {
            return false;
        }
        offset += got;
    }
}

// A new file in the folder under a hidden name that no capture and no
// listing of captures takes; -1 when none can be made.
int CreateTemporary(int folder, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const unsigned long long bits = static_cast<unsigned long long>(random()) << 32 | random();
        char candidate[40];
        std::snprintf(candidate, sizeof candidate, "%.*s%016llx%.*s", static_cast<int>(kTemporaryHead.size()),
                      kTemporaryHead.data(), bits, static_cast<int>(kTemporaryTail.size()), kTemporaryTail.data());
        const int descriptor = ::openat(folder, candidate, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            name = candidate;
            return descriptor;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool IsCaptureTemporary(std::string_view name)
{
    if (name.size() != kTemporaryHead.size() + kTemporaryDigits + kTemporaryTail.size()
        || !name.starts_with(kTemporaryHead) || !name.ends_with(kTemporaryTail)) {
        return false;
    }
    const std::string_view digits = name.substr(kTemporaryHead.size(), kTemporaryDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

FileStream::FileStream(const std::string& path)
    : FileStream([path, given = false]() mutable -> std::optional<std::string> {
          if (std::exchange(given, true)) {
              return std::nullopt;
          }
          return path;
      })
{
}

FileStream::FileStream(PathCandidates paths)
    : paths_(std::move(paths)),
      firstPath_(FirstOf(paths_)),
      folderPath_(FolderOf(firstPath_)),
      folder_(::open(folderPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
      file_(-1)
{
    if (folder_.Get() < 0) {
        throw CannotCreate(firstPath_);
    }
    file_.Reset(::openat(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (file_.Get() < 0) {
        // Network and other file systems without unnamed files.
        placing_ = Placing::RenameNoReplace;
        file_.Reset(CreateTemporary(folder_.Get(), temporary_));
    }
    if (file_.Get() < 0) {
        throw CannotCreate(firstPath_);
    }
}

FileStream::~FileStream()
{
    RemoveTemporary();
}

void FileStream::Write(std::span<const uint8_t> bytes)
{
    if (!WriteAll(file_.Get(), bytes)) {
        throw PlatformError(kWriteError);
    }
}

std::string FileStream::Commit()
{
    for (std::optional<std::string> path = firstPath_; path; path = paths_()) {
        const std::string name = NameOf(*path);
        Outcome outcome = PlaceAt(name);
        // Each file system is met with the first way it supports.
        while (outcome == Outcome::Unsupported) {
            placing_ = placing_ == Placing::RenameNoReplace ? Placing::LinkAndUnlink : Placing::CopyIntoNew;
            outcome = PlaceAt(name);
        }
        switch (outcome) {
        case Outcome::Placed:
            // Linux closes the descriptor even when close reports EINTR; a
            // write error that shows only now takes back the name given.
            if (::close(file_.Release()) != 0 && errno != EINTR) {
                ::unlinkat(folder_.Get(), name.c_str(), 0);
                throw PlatformError(kWriteError);
            }
            return *path;
        case Outcome::Taken:
        case Outcome::Unsupported:
            break;
        case Outcome::Refused:
            throw CannotCreate(*path);
        case Outcome::WriteFailed:
            throw PlatformError(kWriteError);
        }
    }
    throw CannotCreate(firstPath_);
}

FileStream::Outcome FileStream::PlaceAt(const std::string& name)
{
    const int folder = folder_.Get();
    switch (placing_) {
    case Placing::Unnamed: {
        // The descriptor's own name in /proc links it without any privilege.
        const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return Outcome::Placed;
        }
        return errno == EEXIST ? Outcome::Taken : Outcome::Refused;
    }
    case Placing::RenameNoReplace:
        if (::renameat2(folder, temporary_.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
            temporary_.clear();
            return Outcome::Placed;
        }
        return errno == EEXIST                                          ? Outcome::Taken
               : errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? Outcome::Unsupported
                                                                           : Outcome::Refused;
    case Placing::LinkAndUnlink:
        if (::linkat(folder, temporary_.c_str(), folder, name.c_str(), 0) == 0) {
            RemoveTemporary();
            return Outcome::Placed;
        }
        return errno == EEXIST                                         ? Outcome::Taken
               : errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ? Outcome::Unsupported
                                                                          : Outcome::Refused;
    case Placing::CopyIntoNew:
        return CopyInto(name);
    }
    return Outcome::Refused;
}

// For a file system that can neither rename without replacing nor link: a
// new file made at the name, which only this call can have made, then filled.
FileStream::Outcome FileStream::CopyInto(const std::string& name)
{
    FileDescriptor copy(::openat(folder_.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (copy.Get() < 0) {
        return errno == EEXIST ? Outcome::Taken : Outcome::Refused;
    }
    if (!CopyAll(file_.Get(), copy.Get()) || ::close(copy.Release()) != 0) {
        ::unlinkat(folder_.Get(), name.c_str(), 0);
        return Outcome::WriteFailed;
    }
    RemoveTemporary();
    return Outcome::Placed;
}

void FileStream::RemoveTemporary() noexcept
{
    if (!temporary_.empty()) {
        ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
        temporary_.clear();
    }
}

void RemoveLeftoverCaptureFiles(const std::string& folder)
{
    RemoveStaleFiles(folder, IsCaptureTemporary);
}

}  // namespace velmora
