#pragma once

#include <filesystem>
#include <string>

namespace velmora::test_support {

// A new empty folder of the test's own under the system's temporary folder,
// its name ending in `leaf` (UTF-8), removed with all it holds at the end.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& leaf);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder's path as the program writes it: UTF-8, "/" between the parts.
    std::string Utf8() const;

private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string FileText(const std::filesystem::path& path);

}  // namespace velmora::test_support
