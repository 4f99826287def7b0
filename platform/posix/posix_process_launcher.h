#pragma once

#include "platform/process_launcher.h"

namespace velmora {

// Starts programs with posix_spawn from a short-lived intermediate process, so
// the started program is never this process's child: nothing has to wait for
// it, and no zombie is left when it ends. The exec's own error comes back
// through a pipe before Launch returns.
class PosixProcessLauncher : public ProcessLauncher {
public:
    LaunchOutcome Launch(const LaunchRequest& request) override;
};

}  // namespace velmora
