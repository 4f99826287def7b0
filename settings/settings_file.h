#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora {

// The settings file on disk, read whole and replaced whole.
struct SettingsFileContent {
    enum class State {
        Missing,     // no file of that name
        NotAFile,    // a folder or something else that is not a regular file
        Unreadable,  // a file that could not be read
        Read,
    };
    State state = State::Missing;
    std::string text;
    // Why it is NotAFile or Unreadable, as the system tells it.
    std::error_code error;
};

SettingsFileContent ReadSettingsFile(const std::string& path);

// The file a replacement writes: the path itself, or the file its symbolic
// links lead to.
std::filesystem::path SettingsWriteTarget(const std::string& path);

// Replaces the file's content atomically: the new text goes to a temporary
// file beside it, reaches the disk, and is renamed over the old one. A folder
// that takes no new file has the file overwritten in place instead, its space
// claimed first. A symbolic link is written through, also to a file that does
// not exist yet. On failure the old content is untouched and the result says
// why, as the system told it; empty on success.
std::error_code ReplaceSettingsFile(const std::string& path, const std::string& text);

// Removes the temporary files that writes of the file cut short by a kill
// left beside it, once old enough that no running write still makes them.
void RemoveLeftoverSettingsFiles(const std::string& path);

}  // namespace velmora
