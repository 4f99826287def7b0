#pragma once

#include "launch/file_opener.h"
#include "platform/system_sound.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora {

// The open-last command: the last saved file, looked for in the save folder
// shown now; only the default beep while nothing has been saved yet.
void OpenLastFile(FileOpener& opener, SystemSound& sound, const std::string& saveFolder,
                  const std::string& lastSaveFile);

// The open-chosen command once its file dialog has closed: the chosen path,
// or nothing when the dialog was cancelled.
void OpenChosenFile(FileOpener& opener, const std::optional<std::string>& chosenPath);

// The open-all command: every regular file of the save folder whose extension
// is ".BMP" or ".JPG" in any case, in the order the folder lists them, hidden
// files included. All waiting events are handled before each entry, so other
// commands (another open-all among them) may run in between. A folder that
// cannot be listed opens nothing and reports nothing.
void OpenAllFiles(FileOpener& opener, const std::string& saveFolder,
                  const std::function<void()>& processMessages);

}  // namespace velmora
