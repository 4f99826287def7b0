#pragma once

#include <filesystem>
#include <string>

namespace velmora::compare {

// On the headless sway session that `sessionEnvironment` describes, its one
// output of the size (e.g. "1920x1080") showing the photo-like picture: the
// program's starts to its main window, and `velmora --capture full` against
// `grim -t ppm`, alternately, `runs` times; with memoryCaptures above 0 the
// program goes on to that many captures and its peak memory is reported.
// Prints the table.
void RunWayland(const std::filesystem::path& executable, const std::filesystem::path& sessionEnvironment,
    const std::filesystem::path& work, int runs, int memoryCaptures, const std::string& size);

}  // namespace velmora::compare
