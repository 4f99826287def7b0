/*
 * Finds the executable's folder through the /proc/self/exe link, or gives "./" when that cannot be
 * read.
 */
#include "platform/program_folder.h"

#include <filesystem>

namespace velmora {

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "./";
    }
    std::string folder = executable.parent_path().string();
    // An executable directly in the root already gives "/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace velmora
