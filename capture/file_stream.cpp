#include "capture/file_stream.h"

#include <cerrno>

#include <fcntl.h>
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

}  // namespace

FileStream::FileStream(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
{
    if (descriptor_ < 0) {
        throw PlatformError(CannotCreateMessage(path));
    }
}

FileStream::~FileStream()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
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

void FileStream::Close()
{
    if (descriptor_ < 0) {
        return;
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw PlatformError(kWriteError);
    }
}

}  // namespace velmora
