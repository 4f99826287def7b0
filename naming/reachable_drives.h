#pragma once

#include <string>
#include <vector>

namespace velmora {

// The "drives" of the folder chooser: the root, the user's home folder and the
// mounted disk and network file systems whose folder the user may enter;
// root first, home second, the rest by path.
std::vector<std::string> ReachableDrives();

// The drive a path lies on: the longest drive that is the path or one of its
// ancestors; "/" when none is.
std::string DriveOf(const std::string& path, const std::vector<std::string>& drives);

}  // namespace velmora
