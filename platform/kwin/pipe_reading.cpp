/*
 * Fills a buffer by alternating poll, which waits no longer than the time left, with read, which
 * takes whatever has arrived, until the buffer is full or one of the other outcomes ends the loop.
 */
#include "platform/kwin/pipe_reading.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

PipeFill ReadExactly(int fd, std::span<uint8_t> buffer, std::chrono::steady_clock::time_point deadline)
{
    using Outcome = PipeFill::Outcome;
    size_t filled = 0;
    while (filled < buffer.size()) {
        // Rounded up, so that a remainder of 0.4 ms still waits 1 ms instead of counting as timed
        // out.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            return {Outcome::TimedOut};
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready == 0) {
            return {Outcome::TimedOut};
        }
        // A failed poll counts as -1 too, so the errno checks below serve both calls.
        const ssize_t got = ready > 0 ? read(fd, buffer.data() + filled, buffer.size() - filled) : -1;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got < 0) {
            return {Outcome::Failed, errno};
        }
        if (got == 0) {
            return {Outcome::EndedEarly};
        }
        filled += static_cast<size_t>(got);
    }
    return {Outcome::Full};
}

}  // namespace velmora
