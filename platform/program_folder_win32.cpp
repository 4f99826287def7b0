/*
 * Asks Windows for the executable's path and returns its folder in UTF-8 with forward slashes, or
 * "./" when the call fails.
 */
#include "platform/program_folder.h"

#include <windows.h>

#include <filesystem>

#include "platform/utf8_path.h"

namespace velmora {

std::string ProgramFolder()
{
    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
        if (length == 0) {
            return "./";
        }
        // A path that was cut short fills the whole buffer, so the size doubles, from 260 to 520
        // and so on, until there is room to spare.
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        executable.resize(executable.size() * 2);
    }
    std::string folder = Utf8Text(std::filesystem::path(executable).parent_path().generic_u8string());
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace velmora
