#include "platform/stale_files.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"

namespace velmora {

// Windows keeps no owner the program could compare cheaply; the folders this
// runs on (the save folder, the settings folder) are the user's own.
void RemoveStaleFiles(const std::string& folder, const std::function<bool(std::string_view name)>& isLeftover)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(Utf8Path(folder), error);
    if (error) {
        return;
    }
    const auto latest = fs::file_time_type::clock::now() - kLeftoverAge;
    for (const fs::directory_entry& entry : entries) {
        if (!isLeftover(Utf8Text(entry.path().filename().u8string()))) {
            continue;
        }
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored) && entry.last_write_time(ignored) < latest) {
            // One that another start removed meanwhile is gone all the same.
            fs::remove(entry.path(), ignored);
        }
    }
}

}  // namespace velmora
