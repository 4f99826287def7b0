/*
 * Reads a session file of NAME=value lines and uses it to run commands as another user inside that
 * sway session. The constructor settles the ids and the variables once; afterwards command lines
 * and environments are built from them without changing them. A caller needs both halves for a
 * run, the wrapped command and the environment, as the swaymsg call at the end shows.
 */
#include "sway_user.h"

#include <fstream>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

#include "timed_run.h"

namespace velmora::compare {

SwayUser::SwayUser(const std::filesystem::path& sessionEnvironment)
{
    std::ifstream file(sessionEnvironment);
    if (!file) {
        throw std::runtime_error("no sway session: " + sessionEnvironment.string());
    }
    std::string line;
    while (std::getline(file, line)) {
        // Split at the first '=', so a value may contain more of them. Lines without one are
        // skipped, and a repeated name keeps its last value.
        if (const size_t equals = line.find('='); equals != std::string::npos) {
            variables_[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    const passwd* user = getpwnam(variables_["VELMORA_BENCH_USER"].c_str());
    if (user == nullptr || variables_.count("SWAYSOCK") == 0) {
        throw std::runtime_error("the sway session's user or socket is missing");
    }
    // Copied at once, because getpwnam returns storage that a later call may overwrite.
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    variables_.erase("VELMORA_BENCH_USER");
    // Set after the file is read, so it wins over a PATH given there.
    variables_["PATH"] = "/usr/local/bin:/usr/bin:/bin";
}

std::vector<std::string> SwayUser::Command(const std::vector<std::string>& command) const
{
    // setpriv runs the command in its own place: its process is the command's.
    std::vector<std::string> asUser{"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
        "--clear-groups", "--"};
    // The "--" before this ends setpriv's own options, so the command's dashes reach the command.
    // Clearing the groups drops the supplementary ones, which changing the ids alone would leave
    // in place.
    asUser.insert(asUser.end(), command.begin(), command.end());
    return asUser;
}

std::vector<std::string> SwayUser::Environment(const std::vector<std::string>& extra) const
{
    std::map<std::string, std::string> variables = variables_;
    for (const std::string& variable : extra) {
        // Each extra must contain '='; the map makes it replace the session's value instead of
        // adding a second entry of that name.
        const size_t equals = variable.find('=');
        variables[variable.substr(0, equals)] = variable.substr(equals + 1);
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// Changes this one path, not what a folder already contains.
void SwayUser::GiveToUser(const std::filesystem::path& path) const
{
    if (chown(path.c_str(), uid_, gid_) != 0) {
        throw std::runtime_error("cannot give " + path.string() + " to the sway user");
    }
}

void SwayUser::Message(const std::vector<std::string>& command) const
{
    // The "--" keeps swaymsg from taking words of the sway command for its own options.
    std::vector<std::string> message{"swaymsg", "--"};
    message.insert(message.end(), command.begin(), command.end());
    TimedRun(Command(message), Environment());
}

}  // namespace velmora::compare
