#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/session_kind.h"

namespace velmora {

// The session's kind from this process's environment.
SessionKind CurrentSessionKind();

// Opens the back end for the session, and has the toolkit run the program's
// windows on the session's own protocol. Needs no Qt application yet, so that a
// session it cannot reach is reported before the toolkit tries it. Throws
// PlatformError.
std::unique_ptr<Platform> OpenSessionPlatform(SessionKind kind);

}  // namespace velmora
