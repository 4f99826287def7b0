#include "settings/settings_location.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/win32/wide_text.h"

namespace velmora {
namespace {

// The user's roaming application data (%APPDATA%), as the shell knows it;
// the variable where the shell cannot say; else the working folder.
std::string ApplicationDataFolder() {
    PWSTR known = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK) {
        std::string folder = Utf8OfWide(known);
        ::CoTaskMemFree(known);
        return folder + "/";
    }
    ::CoTaskMemFree(known);
    if (const wchar_t* variable = ::_wgetenv(L"APPDATA"); variable != nullptr && variable[0] != L'\0') {
        return Utf8OfWide(variable) + "/";
    }
    return {};
}

}  // namespace

std::string SettingsFileLocation() {
    return ApplicationDataFolder() + "Halvane/Velmora.ini";
}

}  // namespace velmora
