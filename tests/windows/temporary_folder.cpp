/*
 * Makes a uniquely named folder for a test, removes it again, and reads files back for comparison.
 */
#include "tests/windows/temporary_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "platform/utf8_path.h"

namespace velmora::test_support {

TemporaryFolder::TemporaryFolder(const std::string& leaf)
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory gives false when the folder already exists, so a taken name leads to
    // another random number; other failures throw and end the loop.
    do {
        path_ = base / Utf8Path("velmora-" + std::to_string(random()) + "-" + leaf);
    } while (!std::filesystem::create_directory(path_));
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports failures without throwing filesystem errors out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::Utf8() const
{
    return Utf8Text(path_.generic_u8string());
}

std::string FileText(const std::filesystem::path& path)
{
    // Binary mode keeps "\r\n" as it is in the file; text mode on Windows would turn it into "\n".
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace velmora::test_support
