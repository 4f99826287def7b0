#include "capture/file_placement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/file_descriptor.h"

namespace velmora {

namespace {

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
        const std::string candidate = CaptureTemporaryName(bits);
        const int descriptor = ::openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// Written without a name (O_TMPFILE) where the file system can, else under a
// hidden temporary name; each file system is met with the first way of
// naming it that it supports.
class DescriptorPlacement : public FilePlacement {
public:
    enum class Placing { Unnamed, RenameNoReplace, LinkAndUnlink, CopyIntoNew };

    DescriptorPlacement(int folder, int file, Placing placing, std::string temporary)
        : folder_(folder), file_(file), placing_(placing), temporary_(std::move(temporary))
    {
    }
    ~DescriptorPlacement() override { RemoveTemporary(); }

    bool Write(std::span<const uint8_t> bytes) override { return WriteAll(file_.Get(), bytes); }

    Outcome PlaceAt(const std::string& name) override
    {
        std::optional<Outcome> placed = PlaceOnce(name);
        while (!placed) {
            placing_ = placing_ == Placing::RenameNoReplace ? Placing::LinkAndUnlink : Placing::CopyIntoNew;
            placed = PlaceOnce(name);
        }
        const Outcome outcome = *placed;
        // Linux closes the descriptor even when close reports EINTR; a write
        // error that shows only now takes back the name given.
        if (outcome == Outcome::Placed && ::close(file_.Release()) != 0 && errno != EINTR) {
            ::unlinkat(folder_.Get(), name.c_str(), 0);
            return Outcome::WriteFailed;
        }
        return outcome;
    }

private:
    // A failed rename or link: nullopt where the file system does not support
    // it, which it says with ENOSYS, EOPNOTSUPP or the call's own `unsupported`.
    static std::optional<Outcome> Failure(int error, int unsupported)
    {
        if (error == EEXIST) {
            return Outcome::Taken;
        }
        if (error == unsupported || error == ENOSYS || error == EOPNOTSUPP) {
            return std::nullopt;
        }
        return Outcome::Refused;
    }

    // nullopt for a way of naming that the file system does not support.
    std::optional<Outcome> PlaceOnce(const std::string& name)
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
            return Failure(errno, EINVAL);
        case Placing::LinkAndUnlink:
            if (::linkat(folder, temporary_.c_str(), folder, name.c_str(), 0) == 0) {
                RemoveTemporary();
                return Outcome::Placed;
            }
            return Failure(errno, EPERM);
        case Placing::CopyIntoNew:
            return CopyInto(name);
        }
        return Outcome::Refused;
    }

    // For a file system that can neither rename without replacing nor link: a
    // new file made at the name, which only this call can have made, then filled.
    Outcome CopyInto(const std::string& name)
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

    void RemoveTemporary() noexcept
    {
        if (!temporary_.empty()) {
            ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
            temporary_.clear();
        }
    }

    FileDescriptor folder_;
    FileDescriptor file_;
    Placing placing_;
    // The hidden name of the file while it has one; empty while it has none.
    std::string temporary_;
};

}  // namespace

std::unique_ptr<FilePlacement> OpenFilePlacement(const std::string& folder)
{
    FileDescriptor opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (opened.Get() < 0) {
        return nullptr;
    }
    auto placing = DescriptorPlacement::Placing::Unnamed;
    std::string temporary;
    int file = ::openat(opened.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (file < 0) {
        // Network and other file systems without unnamed files.
        placing = DescriptorPlacement::Placing::RenameNoReplace;
        file = CreateTemporary(opened.Get(), temporary);
    }
    if (file < 0) {
        return nullptr;
    }
    return std::make_unique<DescriptorPlacement>(opened.Release(), file, placing, std::move(temporary));
}

}  // namespace velmora
