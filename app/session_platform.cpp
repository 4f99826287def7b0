#include "app/session_platform.h"

#include <cstdlib>

#include "platform/x11/x11_platform.h"

namespace velmora {

SessionKind CurrentSessionKind()
{
    return SessionKindOf(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
}

std::unique_ptr<Platform> OpenSessionPlatform(SessionKind kind)
{
    switch (kind) {
    case SessionKind::Wayland:
        // Reaches only XWayland's windows until the session has its own back end.
    case SessionKind::X11:
        break;
    }
    return X11Platform::Open();
}

}  // namespace velmora
