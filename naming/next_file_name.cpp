/*
 * Text and number helpers, with no file access, that build capture names and paths and take
 * extensions from them.
 */
#include "naming/next_file_name.h"

#include <cstdlib>

namespace velmora {

std::string SerialPattern(int32_t digits)
{
    return digits > 0 ? std::string(static_cast<size_t>(digits), '0') : std::string();
}

std::string BuildNextFileName(const std::string& head, const std::string& pattern,
                              int32_t nextFileNumber, const std::string& extension)
{
    // The pattern is a minimum width: a longer number is written in full.
    std::string digits = std::to_string(std::abs(static_cast<int64_t>(nextFileNumber)));
    // With the pattern "0000", 7 becomes "0007" and 12345 stays as it is.
    if (digits.size() < pattern.size()) {
        digits.insert(0, pattern.size() - digits.size(), '0');
    }
    // The sign comes after the padding and outside the width: -7 with "000" gives "-007".
    if (nextFileNumber < 0) {
        digits.insert(0, 1, '-');
    }
    return head + digits + "." + extension;
}

int16_t CounterUpDownPosition(int32_t nextFileNumber)
{
    // 40000 becomes -25536, and 65536 becomes 0.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(nextFileNumber) & 0xFFFFu));
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string FileExtension(const std::string& path)
{
    // Whichever mark comes last decides: "a.b/c" stops at "/" and has no extension, "a/b.tar.gz"
    // gives ".gz".
    const size_t mark = path.find_last_of("./:");
    if (mark == std::string::npos || path[mark] != '.') {
        return {};
    }
    return path.substr(mark);
}

}  // namespace velmora
