#pragma once

#include <string>

namespace velmora {

// Where the settings file lives: Halvane/Velmora.ini in the user's configuration
// folder, which is $XDG_CONFIG_HOME, or ~/.config when that is unset, empty or
// not an absolute path (the XDG rule for such values); on Windows the user's
// roaming application data, %APPDATA%.
std::string SettingsFileLocation();

}  // namespace velmora
