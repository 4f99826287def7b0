#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// A folder as the capture names meet it, opened once: whether anything (a
// file, a folder, a link of any kind) holds a name there, and the names it lists.
class FolderEntries {
public:
    virtual ~FolderEntries() = default;
    virtual bool Holds(const std::string& name) const = 0;
    // As many as could be read.
    virtual std::vector<std::string> Names() const = 0;
};

// nullptr when the folder cannot be opened.
std::unique_ptr<FolderEntries> OpenFolderEntries(const std::string& folder);

}  // namespace velmora
