#include "settings/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/utf8_path.h"
#include "platform/win32/wide_text.h"

namespace velmora {
namespace {

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR found = nullptr;
    std::filesystem::path folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found) == S_OK) {
        folder = found;
    }
    ::CoTaskMemFree(found);
    return folder;
}

}  // namespace

// The program folders (both of a 64-bit system) and Windows' own; a folder
// the shell cannot name is left out.
std::vector<std::filesystem::path> InstalledProgramRoots(const std::string& installPrefix)
{
    std::vector<std::filesystem::path> roots{Utf8Path(installPrefix)};
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows}) {
        if (std::filesystem::path folder = KnownFolder(id); !folder.empty()) {
            roots.push_back(std::move(folder));
        }
    }
    return roots;
}

// Windows keeps no owner to compare cheaply: a folder the user may write in
// is taken for the user's own.
bool IsUsersOwnFolder(const std::string& folder)
{
    const std::wstring path = WideText(folder);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           ::_waccess(path.c_str(), 2) == 0;
}

std::string PathText(const QString& path)
{
    return path.toStdString();
}

}  // namespace velmora
