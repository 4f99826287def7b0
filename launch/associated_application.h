#pragma once

#include "platform/classes_root.h"

#include <optional>
#include <string>

namespace velmora {

// The application that the file associations name for opening files with the
// path's extension; nothing when none is found. Only the extension of the path
// is used; the file is not looked for on disk.
std::optional<ApplicationEntry> GetAssociatedApplication(const ClassesRoot& classesRoot, const std::string& path);

}  // namespace velmora
