#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace velmora::compare {

// The program's save folder, made where it is missing and watched for
// captures complete under their names.
class SaveFolderWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit SaveFolderWatch(std::filesystem::path folder);
    ~SaveFolderWatch();
    SaveFolderWatch(const SaveFolderWatch&) = delete;
    SaveFolderWatch& operator=(const SaveFolderWatch&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // The next capture file complete under its name (closed after writing,
    // or renamed to it) and when that was seen, or nothing within the timeout.
    std::optional<std::pair<std::string, Clock::time_point>> NextClosedFile(std::chrono::milliseconds timeout);
    // Removes the files saved so far.
    void RemoveSaved() const;

private:
    std::filesystem::path folder_;
    int watch_ = -1;
    std::deque<std::pair<std::string, Clock::time_point>> closed_;
};

}  // namespace velmora::compare
