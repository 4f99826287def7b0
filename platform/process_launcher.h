#pragma once

#include <string>
#include <vector>

namespace velmora {

// How a launch went: started, or why the program could not be started.
enum class LaunchOutcome {
    Started,
    FileNotFound,
    PathNotFound,
    AccessDenied,
    BadFormat,
    OutOfResources,
    // Windows' shell knows no application for the file's type.
    NoAssociation,
    OtherFailure,
};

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

    // Returns once the start has been attempted.
    virtual LaunchOutcome Launch(const LaunchRequest& request) = 0;
};

}  // namespace velmora
