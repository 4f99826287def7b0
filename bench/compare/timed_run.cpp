/*
 * Times a child process by the steady clock, from just before it is spawned until its exit has
 * been collected.
 */
#include "timed_run.h"

#include <chrono>
#include <stdexcept>

#include "spawn.h"

namespace velmora::compare {

double TimedRun(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    // Taken before the spawn, so creating the process is part of the result, as is loading it.
    const auto start = std::chrono::steady_clock::now();
    if (!EndedWell(Spawn(command, environment, "/dev/null"))) {
        throw std::runtime_error("failed: " + command[0]);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double TimedRun(const std::vector<std::string>& command)
{
    return TimedRun(command, OwnEnvironment());
}

}  // namespace velmora::compare
