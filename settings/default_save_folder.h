#pragma once

#include <string>

namespace velmora {

// Where captures go while no save folder is stored, ending in "/": the folder
// that holds the program, or, where that may not be written (an installed
// copy), the user's pictures folder as the XDG user directories name it, or
// the home folder when that folder does not exist.
std::string DefaultSaveFolder();

// The same for a program kept in `programFolder`.
std::string DefaultSaveFolderFor(const std::string& programFolder);

}  // namespace velmora
