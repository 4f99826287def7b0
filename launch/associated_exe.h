#pragma once

#include "platform/classes_root.h"

#include <string>

namespace velmora {

// The executable that the file associations name for opening files with the
// path's extension, as the association stores it; empty when none is found.
// Only the extension of the path is used; nothing is expanded or looked for on disk.
std::string GetAssociatedExe(const ClassesRoot& classesRoot, const std::string& path);

}  // namespace velmora
