#include "platform/wayland/sway_windows.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr uint32_t kGetTree = 4;
constexpr size_t kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t);

PlatformError IpcError(const std::string& what)
{
    return PlatformError("sway の IPC でウィンドウを調べられません: " + what);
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
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

void WriteAll(int fd, const char* data, size_t size)
{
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
        if (got == 0) {
            throw IpcError("接続が切れました");
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
}

std::string Request(const std::string& socketPath, uint32_t type)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) {
        throw IpcError("ソケットのパスが長すぎます");
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0 || connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw IpcError(socketPath + ": " + std::strerror(errno));
    }
    char header[kHeaderSize];
    const uint32_t noPayload = 0;
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &noPayload, sizeof noPayload);
    std::memcpy(header + sizeof kMagic + sizeof noPayload, &type, sizeof type);
    WriteAll(socket.Get(), header, sizeof header);

    ReadAll(socket.Get(), header, sizeof header);
    uint32_t length = 0;
    uint32_t replyType = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    std::memcpy(&replyType, header + sizeof kMagic + sizeof length, sizeof replyType);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || replyType != type) {
        throw IpcError("答えの形が違います");
    }
    std::string payload(length, '\0');
    ReadAll(socket.Get(), payload.data(), payload.size());
    return payload;
}

bool FindFocused(const QJsonObject& node, QJsonObject& found)
{
    if (node.value("focused").toBool()) {
        found = node;
        return true;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (FindFocused(child.toObject(), found)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SwayWindows::SwayWindows(std::string socketPath) : socketPath_(std::move(socketPath)) {}

std::optional<ScreenRect> SwayWindows::FocusedWindow()
{
    return FocusedWindowInTree(Request(socketPath_, kGetTree));
}

std::optional<ScreenRect> FocusedWindowInTree(const std::string& treeJson)
{
    QJsonParseError error{};
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(treeJson), &error);
    if (!tree.isObject()) {
        throw IpcError("レイアウトを読めません: " + error.errorString().toStdString());
    }
    QJsonObject focused;
    if (!FindFocused(tree.object(), focused)) {
        return std::nullopt;
    }
    // The focus on a workspace or an output: no window is active.
    const QString type = focused.value("type").toString();
    if (type != "con" && type != "floating_con") {
        return std::nullopt;
    }
    // The rectangle holds the borders; the title bar sits right above it.
    const QJsonObject rect = focused.value("rect").toObject();
    const int32_t titleBar = focused.value("deco_rect").toObject().value("height").toInt();
    const int32_t left = rect.value("x").toInt();
    const int32_t top = rect.value("y").toInt();
    return ScreenRect{left, top - titleBar, left + rect.value("width").toInt(), top + rect.value("height").toInt()};
}

}  // namespace velmora
