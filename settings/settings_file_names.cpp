#include "settings/settings_file_names.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"
#include "settings/settings_file.h"

namespace velmora {
namespace {

constexpr size_t kTemporaryDigits = 8;

}  // namespace

std::string TemporaryHead(const std::string& name, long nameMax) {
    const size_t longest = nameMax > 0 ? static_cast<size_t>(nameMax) : 255;
    const size_t room = longest > kTemporaryDigits + 2 ? longest - kTemporaryDigits - 2 : 0;
    return "." + name.substr(0, room) + ".";
}

std::string TemporaryName(const std::string& head, uint32_t bits) {
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(bits));
    return head + digits;
}

bool IsTemporaryOf(std::string_view candidate, std::string_view head) {
    return candidate.size() == head.size() + kTemporaryDigits && candidate.starts_with(head) &&
           candidate.substr(head.size()).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A symbolic link (a settings file kept elsewhere) is written through, not
// replaced, also when what it points to does not exist yet.
std::filesystem::path SettingsWriteTarget(const std::string& path) {
    // As many links in a row as the system itself follows.
    constexpr int kMostLinks = 40;
    std::filesystem::path target = Utf8Path(path);
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) {
            return target;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return target;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

}  // namespace velmora
