#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <X11/Xlib.h>
#include <sys/types.h>

namespace velmora::compare {

// The program started with settings of its own (save folder, depth, file
// type, no preview) under a temporary XDG_CONFIG_HOME, captured through its
// PrintScreen hotkey.
class VelmoraProcess {
public:
    VelmoraProcess(const std::string& executable, const std::filesystem::path& home, int pixelFormat, int fileType);
    ~VelmoraProcess();
    VelmoraProcess(const VelmoraProcess&) = delete;
    VelmoraProcess& operator=(const VelmoraProcess&) = delete;

    // Presses PrintScreen until a capture arrives (the hotkey is registered
    // once the main window is made), then waits out its flash.
    void WaitUntilCapturing(Display* display);
    // Presses PrintScreen once and returns the milliseconds from the press to
    // the close of the written file, which is then removed; throws when no
    // file comes within the timeout.
    double TimedCapture(Display* display);
    // Waits until the flash of the last capture is over.
    void WaitOutFlash() const;
    // VmHWM of /proc/PID/status in KiB: the peak resident memory so far.
    long PeakResidentKib() const;

private:
    double PressAndWait(Display* display, std::chrono::milliseconds timeout);

    std::filesystem::path saveFolder_;
    pid_t pid_ = -1;
    int watch_ = -1;
    std::chrono::steady_clock::time_point lastPress_;
};

}  // namespace velmora::compare
