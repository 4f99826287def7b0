#pragma once

#include <iosfwd>

#include "capture/capture_target.h"

namespace velmora {

// `velmora --capture ...`: hands one capture of the target to the running
// program, waits until it has run and gives the process's exit code: 0 once
// the capture is saved; 1 with the reason on `err` when it was not (the
// running program's own message), when no program takes it, or when the
// program refuses it. Needs a Qt core application.
int HandOverCapture(CaptureTarget target, std::ostream& err);

}  // namespace velmora
