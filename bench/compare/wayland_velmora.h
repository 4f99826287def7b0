#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "save_folder_watch.h"
#include "sway_user.h"

namespace velmora::compare {

// The program started in the sway session as its user, with settings of its
// own (24-bit files of the file type, no preview) in a home of its own that the user owns,
// captured through `velmora --capture full`, as a key binding of the
// desktop runs it.
class WaylandVelmora {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the program (a copy in `home`, which the user can reach) and
    // waits until sway shows its main window.
    WaylandVelmora(const SwayUser& user, const std::filesystem::path& executable, const std::filesystem::path& home,
        int fileType);
    ~WaylandVelmora();
    WaylandVelmora(const WaylandVelmora&) = delete;
    WaylandVelmora& operator=(const WaylandVelmora&) = delete;

    // Milliseconds from the start of the process to its main window shown.
    double StartToWindow() const { return startToWindow_; }
    // Runs `velmora --capture full` and returns the milliseconds from its
    // start to the saved file; throws when no file comes or it fails.
    double TimedCapture();
    // Waits until the last capture has ended, its flash included, then
    // removes the saved files.
    void WaitUntilIdle();
    // The peak resident memory so far, in KiB.
    long PeakResidentKib() const;

private:
    std::vector<std::string> Environment() const;

    const SwayUser& user_;
    std::filesystem::path home_;
    std::filesystem::path program_;
    SaveFolderWatch saved_;
    pid_t pid_ = -1;
    double startToWindow_ = 0;
    Clock::time_point lastCapture_;
};

}  // namespace velmora::compare
