#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_target.h"

namespace velmora {

// What the command line asks for. It is read before any display connection
// is opened, so that --help and --version work without one.
struct CommandLine {
    enum class Action {
        Run,          // start the program
        ShowHelp,     // print the usage and exit
        ShowVersion,  // print the version and exit
        Capture,      // hand one capture of `captureTarget` to the running program and exit
        Misuse,       // report `error`, print the usage and exit with failure
    };
    Action action = Action::Run;
    std::string error;
    CaptureTarget captureTarget = CaptureTarget::FullScreen;
};

// `arguments` are the command-line arguments without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Does what a command line other than Run or Capture asks for and gives the
// process's exit code: 0 for help and version (printed on `out`), 2 for misuse
// (on `err`). Gives nothing when the program is to run or to hand a capture over.
std::optional<int> AnswerWithoutRunning(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

std::string UsageText();
std::string VersionText();

}  // namespace velmora
