#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace velmora::compare {

// Starts a command (found on PATH) with the environment given ("NAME=value"
// each), its output and errors appended to `output`; returns its process id.
// Throws when it cannot start.
pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
    const std::string& output);
// This process's own environment, for Spawn.
std::vector<std::string> OwnEnvironment();
// The same with the variables given ("NAME=value" each) in place of its own.
std::vector<std::string> OwnEnvironmentWith(const std::vector<std::string>& variables);
// Waits for the process to end; true when it exited with 0.
bool EndedWell(pid_t process);

}  // namespace velmora::compare
