#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// Paths are UTF-8 text inside the program. The file system library reads a
// narrow string in the system's own code page (the ANSI one on Windows), so
// paths cross into it and back through these.
inline std::filesystem::path Utf8Path(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Text(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace velmora
