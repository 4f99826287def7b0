#pragma once

#include "platform/process_launcher.h"

namespace velmora {

// Starts programs and opens documents through the shell (ShellExecuteW): a
// request's first argument is the program or the file to open, the rest its
// parameters.
class ShellLauncher : public ProcessLauncher {
public:
    LaunchOutcome Launch(const LaunchRequest& request) override;
};

}  // namespace velmora
