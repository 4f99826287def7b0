#pragma once

#include <string>

namespace velmora {

// Where captures go while no save folder is stored, ending in "/": the folder
// that holds the program when it is the user's own (owned and writable) and
// not where installed programs live (the system's folders, the user's
// ~/.local, the install prefix of this build); otherwise the user's pictures
// folder as the XDG user directories name it, or the home folder when that
// folder does not exist. The same for root.
std::string DefaultSaveFolder();

// The same for a program kept in `programFolder`, installed programs living
// under `installPrefix` too.
std::string DefaultSaveFolderFor(const std::string& programFolder, const std::string& installPrefix);

}  // namespace velmora
