/*
 * Answers questions about a folder's names with std::filesystem, going by its path: each call
 * looks the path up again, so a folder renamed after opening is no longer found. Names are
 * converted from and to UTF-8 on the way.
 */
#include "naming/folder_entries.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"

namespace velmora {
namespace {

class PathFolderEntries : public FolderEntries {
public:
    explicit PathFolderEntries(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool Holds(const std::string& name) const override
    {
        std::error_code error;
        // The link itself is examined and not its target, so a dangling link still holds its name;
        // a status that cannot be told counts as not held.
        return std::filesystem::exists(std::filesystem::symlink_status(folder_ / Utf8Path(name), error));
    }

    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
             entry.increment(error)) {
            names.push_back(Utf8Text(entry->path().filename().u8string()));
        }
        return names;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<FolderEntries> OpenFolderEntries(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path path = Utf8Path(folder);
    if (!std::filesystem::is_directory(path, error)) {
        return nullptr;
    }
    return std::make_unique<PathFolderEntries>(std::move(path));
}

}  // namespace velmora
