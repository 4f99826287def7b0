#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <sys/types.h>

namespace velmora::compare {

// sway's window events, subscribed to over its IPC socket.
class SwayWindowEvents {
public:
    using Clock = std::chrono::steady_clock;

    // Subscribes; the events from then on are kept until read.
    explicit SwayWindowEvents(const std::string& socket);
    ~SwayWindowEvents();
    SwayWindowEvents(const SwayWindowEvents&) = delete;
    SwayWindowEvents& operator=(const SwayWindowEvents&) = delete;

    // When sway told of a new window of the process (mapped: shown with its
    // first picture), or nothing within the timeout.
    std::optional<Clock::time_point> NewWindowOf(pid_t process, std::chrono::milliseconds timeout);

private:
    // The next message's type and payload, or nothing by the deadline.
    std::optional<std::pair<uint32_t, std::string>> Receive(Clock::time_point deadline);
    bool ReadAll(char* data, size_t size, Clock::time_point deadline);

    int socket_ = -1;
};

}  // namespace velmora::compare
