#pragma once

#include <string>

namespace velmora {

// The executable of a desktop entry's Exec line: its first field after the
// entry's quoting rules (a double-quoted stretch keeps its blanks; inside it a
// backslash makes a following '"', '`', '$' or '\' literal). Empty when the
// line holds no field or leaves a quote open.
std::string ExecutableOfCommandLine(const std::string& commandLine);

}  // namespace velmora
