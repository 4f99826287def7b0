#pragma once

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace velmora::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes the file (making its folders) and gives it the permission bits.
void WriteFile(const std::filesystem::path& path, const std::string& contents, mode_t mode = 0644);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace velmora::test
