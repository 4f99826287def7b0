#pragma once

#include <iosfwd>

#include "capture/capture_target.h"

namespace velmora {

// `velmora --capture ...`: hands one capture of the target to the running
// program and gives the process's exit code: 0 once it is handed over, 1 with
// the reason on `err` when no program takes it. Needs a Qt core application.
int HandOverCapture(CaptureTarget target, std::ostream& err);

}  // namespace velmora
