#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// How old a temporary file of the program's must be before a start takes it
// for the leftover of a run that was killed: far older than any write lasts.
inline constexpr std::chrono::minutes kLeftoverAge{5};

// Removes from the folder the regular files of this user that `isLeftover`
// claims by name and that nothing has changed for kLeftoverAge. Links and
// other users' files stay; a folder that cannot be read is left as it is.
void RemoveStaleFiles(const std::string& folder, const std::function<bool(std::string_view name)>& isLeftover);

}  // namespace velmora
