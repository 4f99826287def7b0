#pragma once

#include <chrono>
#include <filesystem>

#include <sys/types.h>

namespace velmora::compare {

// From a press until its capture is over: the flash ends a second after the
// capture, and what comes after the saved file (preview, clipboard) has its
// share of the margin. A press sooner would wait behind it.
constexpr std::chrono::milliseconds kCaptureAndFlash{1250};

// The program's settings file under HOME/config (its XDG_CONFIG_HOME): the
// save folder, the depth and file type as the settings store them, the
// preview on or off.
void WriteProgramSettings(const std::filesystem::path& home, const std::filesystem::path& saveFolder,
    int pixelFormat, int fileType, bool preview);

// VmHWM of /proc/PID/status in KiB: the process's peak resident memory so far.
long PeakResidentKib(pid_t process);

}  // namespace velmora::compare
