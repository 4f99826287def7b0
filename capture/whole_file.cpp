/*
 * Opens the file, sizes a buffer from its status and reads until the buffer is full or the file
 * ends.
 */
#include "capture/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_descriptor.h"

namespace velmora {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // Asked of the open descriptor, so the type and size belong to the very file being read, even
    // if the path is replaced meanwhile.
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::vector<uint8_t> content(static_cast<size_t>(status.st_size));
    size_t filled = 0;
    while (filled < content.size()) {
        // One read may deliver less than asked for, so each continues where the last stopped.
        const ssize_t got = ::read(file.Get(), content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            content.resize(filled);  // the file shrank meanwhile
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return content;
}

}  // namespace velmora
