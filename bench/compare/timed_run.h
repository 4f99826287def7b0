#pragma once

#include <string>
#include <vector>

namespace velmora::compare {

// Runs a command (found on PATH) to its end, its output discarded; returns the
// milliseconds from the start to the exit. Throws when it fails.
double TimedRun(const std::vector<std::string>& command, const std::vector<std::string>& environment);
// The same in this process's own environment.
double TimedRun(const std::vector<std::string>& command);

}  // namespace velmora::compare
