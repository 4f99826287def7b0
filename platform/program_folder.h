#pragma once

#include <string>

namespace velmora {

// The folder that holds the program's executable file, ending in "/".
std::string ProgramFolder();

}  // namespace velmora
