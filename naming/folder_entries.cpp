/*
 * Reads a folder through a descriptor opened once, using the POSIX calls. Holds asks about one
 * name without listing the folder; Names opens a second descriptor for each listing.
 */
#include "naming/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_descriptor.h"

namespace velmora {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Names are looked up relative to the folder opened, so that a folder
// renamed meanwhile is still the one read.
class DescriptorFolderEntries : public FolderEntries {
public:
    explicit DescriptorFolderEntries(int folder) : folder_(folder) {}

    bool Holds(const std::string& name) const override
    {
        struct stat entry {};
        // A link counts by itself, so one whose target is gone still holds its name.
        return ::fstatat(folder_.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    }

    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        // folder_ is an O_PATH descriptor, which cannot be read from, so the listing needs one of
        // its own.
        const int listing = ::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listing < 0) {
            return names;
        }
        const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(listing));
        if (directory == nullptr) {
            ::close(listing);
            return names;
        }
        while (const dirent* entry = ::readdir(directory.get())) {
            // The "." and ".." entries are listed too.
            names.emplace_back(entry->d_name);
        }
        return names;
    }

private:
    FileDescriptor folder_;
};

}  // namespace

std::unique_ptr<FolderEntries> OpenFolderEntries(const std::string& folder)
{
    // O_PATH asks for no read permission on the folder, so names in one that cannot be listed can
    // still be checked.
    const int descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    return std::make_unique<DescriptorFolderEntries>(descriptor);
}

}  // namespace velmora
