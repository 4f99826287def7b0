/*
 * Starts child processes with a chosen environment and collects their exit status. The environment
 * helpers build the list that the start takes, and the returned process id is what the wait needs;
 * a child that is never waited for stays behind as a zombie until this process ends.
 */
#include "spawn.h"

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::compare {
namespace {

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null marks the end of the list for the exec family.
std::vector<char*> Pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
    const std::string& output)
{
    const std::vector<char*> arguments = Pointers(command);
    const std::vector<char*> variables = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in the child in the order they were added: output is opened first, then
    // errors are pointed at the same open file, so both share one position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // The error comes back as the return value, not through errno.
    const int failed = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
    return child;
}

std::vector<std::string> OwnEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

std::vector<std::string> OwnEnvironmentWith(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = variables;
    for (const std::string& variable : OwnEnvironment()) {
        // The name keeps its '=', so a given "PATH=/bin" replaces PATH but not PATH_EXTRA. An
        // entry without '=' yields an empty name, which is a prefix of anything, so it is dropped
        // as soon as one variable is given.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(variables.begin(), variables.end(), [&](const std::string& set) { return set.rfind(name, 0) == 0; })) {
            environment.push_back(variable);
        }
    }
    return environment;
}

bool EndedWell(pid_t process)
{
    int status = 0;
    // Waiting also reaps the child, so this works once for a process. Death by a signal counts as
    // a failure.
    return waitpid(process, &status, 0) == process && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora::compare
