/*
 * Speaks sway's IPC protocol over a Unix socket to learn when a process gets its window. The
 * constructor connects, subscribes and takes the reply off the stream, so what follows on the
 * socket is events. Waiting for a window pulls framed messages one by one and drops those that do
 * not fit, all under a single deadline that is passed down to the lowest read. Construct it before
 * starting the process to be watched, or its event may be missed.
 */
#include "sway_window_events.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::compare {
namespace {

// The IPC's frame: the magic, the payload's length, the message type.
constexpr std::array<char, 6> kMagic{'i', '3', '-', 'i', 'p', 'c'};
// The reply to a request carries the request's own type, so this serves for sending and for
// checking the answer.
constexpr uint32_t kSubscribe = 2;
// The highest bit sets events apart from replies.
constexpr uint32_t kWindowEvent = 0x80000003;
// 6 bytes of magic and two 4-byte numbers make 14.
constexpr size_t kHeaderSize = kMagic.size() + 2 * sizeof(uint32_t);

}  // namespace

SwayWindowEvents::SwayWindowEvents(const std::string& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A length equal to the array is refused too, since the terminating null copied below needs
    // the last byte.
    if (socket.size() >= sizeof address.sun_path) {
        throw std::runtime_error("sway's socket path is too long");
    }
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to sway's IPC");
    }
    const std::string payload = R"(["window"])";
    std::string message(kMagic.begin(), kMagic.end());
    // The protocol sends its numbers in the host's byte order, so their bytes are appended as they
    // lie in memory.
    const auto length = static_cast<uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&kSubscribe), sizeof kSubscribe);
    message += payload;
    // A short write counts as a failure; the rest is not sent later.
    if (write(socket_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
        throw std::runtime_error("cannot write to sway's IPC");
    }
    const auto reply = Receive(Clock::now() + std::chrono::seconds(5));
    if (!reply || reply->first != kSubscribe ||
        !QJsonDocument::fromJson(QByteArray::fromStdString(reply->second)).object().value("success").toBool()) {
        throw std::runtime_error("sway refused the subscription to window events");
    }
}

SwayWindowEvents::~SwayWindowEvents()
{
    if (socket_ >= 0) {
        close(socket_);
    }
}

std::optional<SwayWindowEvents::Clock::time_point> SwayWindowEvents::NewWindowOf(pid_t process,
    std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    // Messages read here are gone: a new window of another process is skipped and cannot be found
    // by a later call. An event that arrived before the call is still found, and then the returned
    // time is that of reading it.
    while (const auto message = Receive(deadline)) {
        if (message->first != kWindowEvent) {
            continue;
        }
        const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(message->second)).object();
        if (event.value("change").toString() == "new" &&
            event.value("container").toObject().value("pid").toInteger() == process) {
            return Clock::now();
        }
    }
    return std::nullopt;
}

std::optional<std::pair<uint32_t, std::string>> SwayWindowEvents::Receive(Clock::time_point deadline)
{
    std::array<char, kHeaderSize> header{};
    // A header without the magic ends in the same empty result as a timeout.
    if (!ReadAll(header.data(), header.size(), deadline) ||
        !std::equal(kMagic.begin(), kMagic.end(), header.begin())) {
        return std::nullopt;
    }
    uint32_t length = 0;
    uint32_t type = 0;
    // Copied instead of cast, because the numbers start at offsets 6 and 10, which are not aligned
    // for 32 bits.
    std::memcpy(&length, header.data() + kMagic.size(), sizeof length);
    std::memcpy(&type, header.data() + kMagic.size() + sizeof length, sizeof type);
    std::string payload(length, '\0');
    // With a length of 0 this succeeds at once, without waiting for more data.
    if (!ReadAll(payload.data(), payload.size(), deadline)) {
        return std::nullopt;
    }
    return std::make_pair(type, std::move(payload));
}

// A stream socket may hand over a message in pieces, so this reads on until size bytes are there.
// Running out of time returns false; a closed or failing connection throws, since waiting longer
// would not help.
bool SwayWindowEvents::ReadAll(char* data, size_t size, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{socket_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        const ssize_t got = read(socket_, data + done, size - done);
        if (got <= 0) {
            throw std::runtime_error("sway's IPC connection ended");
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace velmora::compare
