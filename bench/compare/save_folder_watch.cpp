/*
 * Turns the kernel's notifications about one folder into a queue of file names with the moments
 * they were noticed. Callers take one file at a time, oldest first; the kernel is asked again only
 * when the queue is empty, since one read can bring several files.
 */
#include "save_folder_watch.h"

#include <array>
#include <stdexcept>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace velmora::compare {

SaveFolderWatch::SaveFolderWatch(std::filesystem::path folder) : folder_(std::move(folder))
{
    // The folder has to exist before a watch can be put on it.
    std::filesystem::create_directories(folder_);
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // A capture is written to an unnamed or hidden file and linked or renamed
    // to its name when complete; its close or rename is the moment it is there.
    if (watch_ < 0 || inotify_add_watch(watch_, folder_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("inotify is not available");
    }
}

SaveFolderWatch::~SaveFolderWatch()
{
    if (watch_ >= 0) {
        close(watch_);
    }
}

std::optional<std::pair<std::string, SaveFolderWatch::Clock::time_point>> SaveFolderWatch::NextClosedFile(
    std::chrono::milliseconds timeout)
{
    // Fixed once, so notifications about hidden files do not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    while (closed_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{watch_, POLLIN, 0};
        // The rest is cut to whole milliseconds, so less than 1 ms left counts as the timeout. A
        // poll that fails ends the wait the same way.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        // Taken before the read and the parsing so that their cost stays out of the measured time;
        // all files of one read share it.
        const Clock::time_point seen = Clock::now();
        alignas(inotify_event) std::array<char, 4096> buffer{};
        const ssize_t length = read(watch_, buffer.data(), buffer.size());
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            if (event->len > 0 && event->name[0] != '.') {
                closed_.emplace_back(std::string(event->name), seen);
            }
            // Records vary in length: the fixed part is followed by len bytes of padded name, so a
            // 16-byte header with len 16 puts the next record 32 bytes on.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    auto next = closed_.front();
    closed_.pop_front();
    return next;
}

// Deletions do not match the watched events, so this adds nothing to the queue; names already
// queued stay there.
void SaveFolderWatch::RemoveSaved() const
{
    for (const auto& file : std::filesystem::directory_iterator(folder_)) {
        std::filesystem::remove(file.path());
    }
}

}  // namespace velmora::compare
