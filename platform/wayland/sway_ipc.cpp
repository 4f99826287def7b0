/*
 * Carries one request to sway and its reply back over a Unix socket. Request connects, writes a
 * header and the payload, reads a header of the same form, then as many bytes as that header
 * announces. WriteAll and ReadAll turn partial transfers into whole ones, and every failure leaves
 * as a PlatformError. The connection closes when Request ends, by return or by throw, so no state
 * passes from one request to the next.
 */
#include "platform/wayland/sway_ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// The magic has no closing zero, so this is 6 + 2 * 4 = 14 bytes.
constexpr size_t kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t);

PlatformError IpcError(const std::string& what)
{
    return PlatformError("sway の IPC が使えません: " + what);
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

void WriteAll(int fd, const char* data, size_t size)
{
    // write may take only part of the data, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw IpcError(std::strerror(errno));
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void ReadAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw IpcError(std::strerror(errno));
        }
        // The end of the stream before size bytes came: without this check the loop would never
        // end.
        if (got == 0) {
            throw IpcError("接続が切れました");
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
}

}  // namespace

SwayIpc::SwayIpc(std::string socketPath) : socketPath_(std::move(socketPath)) {}

std::string SwayIpc::Request(uint32_t type, const std::string& payload) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal size is refused as well, since the copy below also takes the closing zero.
    if (socketPath_.size() >= sizeof address.sun_path) {
        throw IpcError("ソケットのパスが長すぎます");
    }
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0 || connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw IpcError(socketPath_ + ": " + std::strerror(errno));
    }
    char header[kHeaderSize];
    const auto payloadLength = static_cast<uint32_t>(payload.size());
    // The numbers go in the machine's own byte order, length first, then type.
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &payloadLength, sizeof payloadLength);
    std::memcpy(header + sizeof kMagic + sizeof payloadLength, &type, sizeof type);
    WriteAll(socket.Get(), header, sizeof header);
    WriteAll(socket.Get(), payload.data(), payload.size());

    ReadAll(socket.Get(), header, sizeof header);
    uint32_t length = 0;
    uint32_t replyType = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    std::memcpy(&replyType, header + sizeof kMagic + sizeof length, sizeof replyType);
    // Checked before length is used, so that a foreign header does not decide how much is
    // allocated and read.
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || replyType != type) {
        throw IpcError("答えの形が違います");
    }
    std::string reply(length, '\0');
    ReadAll(socket.Get(), reply.data(), reply.size());
    return reply;
}

}  // namespace velmora
