#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QString>

namespace velmora {

// The folders where installed programs live on this system, and this
// build's install prefix.
std::vector<std::filesystem::path> InstalledProgramRoots(const std::string& installPrefix);

// An existing folder that this user owns and may write in.
bool IsUsersOwnFolder(const std::string& folder);

// A path that the toolkit gives, as the program's paths are written.
std::string PathText(const QString& path);

}  // namespace velmora
