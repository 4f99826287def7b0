#pragma once

#include <filesystem>

#include <sys/types.h>

namespace velmora::compare {

// The program's settings file under HOME/config (its XDG_CONFIG_HOME): the
// save folder, the depth and file type as the settings store them, the
// preview on or off.
void WriteProgramSettings(const std::filesystem::path& home, const std::filesystem::path& saveFolder,
    int pixelFormat, int fileType, bool preview);

// VmHWM of /proc/PID/status in KiB: the process's peak resident memory so far.
long PeakResidentKib(pid_t process);

}  // namespace velmora::compare
