#include "platform/session_kind.h"

namespace velmora {

SessionKind SessionKindOf(const char* waylandDisplay, const char* sessionType)
{
    if (waylandDisplay != nullptr && *waylandDisplay != '\0') {
        return SessionKind::Wayland;
    }
    // Without WAYLAND_DISPLAY clients connect to the compositor's default socket.
    if (sessionType != nullptr && std::string_view(sessionType) == "wayland") {
        return SessionKind::Wayland;
    }
    return SessionKind::X11;
}

}  // namespace velmora
