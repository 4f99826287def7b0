#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velmora::compare {

// The headless sway session of tests/swaybench and its unprivileged user, as
// the bench's session.env tells them: commands run as that user, in a clean
// environment of the session's variables.
class SwayUser {
public:
    explicit SwayUser(const std::filesystem::path& sessionEnvironment);

    // The command run as the user.
    std::vector<std::string> Command(const std::vector<std::string>& command) const;
    // The session's variables, the extra ones ("NAME=value" each) in place
    // of those of the same names.
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
    // Makes the file or folder the user's.
    void GiveToUser(const std::filesystem::path& path) const;
    // sway's IPC socket.
    const std::string& Socket() const { return variables_.at("SWAYSOCK"); }
    // Runs swaymsg as the user; throws when sway refuses the command.
    void Message(const std::vector<std::string>& command) const;

private:
    std::map<std::string, std::string> variables_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

}  // namespace velmora::compare
