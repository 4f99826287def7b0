#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <X11/Xlib.h>
#include <sys/types.h>

#include "save_folder_watch.h"

namespace velmora::compare {

// The program started with settings of its own (save folder, depth, file
// type, preview on or off) under a temporary XDG_CONFIG_HOME, captured through
// its PrintScreen hotkey.
class VelmoraProcess {
public:
    using Clock = std::chrono::steady_clock;

    VelmoraProcess(const std::string& executable, const std::filesystem::path& home, int pixelFormat, int fileType,
        bool preview);
    ~VelmoraProcess();
    VelmoraProcess(const VelmoraProcess&) = delete;
    VelmoraProcess& operator=(const VelmoraProcess&) = delete;

    // Waits until the main window is shown and the program has settled, and
    // returns the milliseconds of its first capture, press to file; then waits
    // until that capture has ended.
    double FirstCapture(Display* display);
    // Presses PrintScreen once and returns the milliseconds from the press to
    // the saved file; throws when no file comes within the timeout.
    double TimedCapture(Display* display);
    // Waits until the last capture has ended, its flash included (a press
    // timed before that would wait behind it), then removes the saved files.
    void WaitUntilIdle(Display* display);
    // The peak resident memory so far, in KiB.
    long PeakResidentKib() const;

    // Presses PrintScreen now; returns the moment of the press.
    Clock::time_point Press(Display* display);
    // The next capture file complete under its name (closed after writing,
    // or renamed to it) and when that was seen, or nothing within the timeout.
    std::optional<std::pair<std::string, Clock::time_point>> NextClosedFile(std::chrono::milliseconds timeout)
    {
        return saved_.NextClosedFile(timeout);
    }
    const std::filesystem::path& SaveFolder() const { return saved_.Folder(); }

private:
    Window MainWindow(Display* display) const;

    SaveFolderWatch saved_;
    pid_t pid_ = -1;
    Clock::time_point lastPress_;
};

}  // namespace velmora::compare
