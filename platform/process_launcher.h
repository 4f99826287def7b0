#pragma once

#include <string>
#include <vector>

namespace velmora {

// Outcomes of a launch: a value above LaunchFailureLimit is a start; the
// others name why the program could not be started.
namespace launch_result {
inline constexpr int OutOfResources = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int BadFormat = 11;
inline constexpr int OtherFailure = 31;
inline constexpr int FailureLimit = 32;
inline constexpr int Started = 33;
}  // namespace launch_result

struct LaunchRequest {
    // The program (a path, or a bare name looked up in PATH) and then its
    // arguments, each handed over verbatim.
    std::vector<std::string> arguments;
    std::string workingFolder;  // the started program's current folder
};

// Starts other programs without waiting for them.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Returns once the start has been attempted, with one of the launch_result values.
    virtual int Launch(const LaunchRequest& request) = 0;
};

}  // namespace velmora
