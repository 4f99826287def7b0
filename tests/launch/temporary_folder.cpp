/*
 * Gives the launch tests real files to work on: a uniquely named folder that lives as long as its
 * object, and helpers that write and read whole files, throwing when a write fails.
 */
#include "tests/launch/temporary_folder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace velmora::test {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-launch-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the final name is known only after the call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& contents, mode_t mode)
{
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << contents;
        if (!file) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    // Set explicitly because the umask limits the mode a new file gets, and an existing file keeps
    // its old one.
    if (chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("cannot set the mode of " + path.string());
    }
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace velmora::test
