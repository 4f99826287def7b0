#include "app/session_platform.h"

#include <cstdlib>

#include <QByteArray>
#include <QtGlobal>

#include "platform/gnome/gnome_shell_platform.h"
#include "platform/kwin/kwin_platform.h"
#include "platform/wayland/wayland_platform.h"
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
        // The program's own window is a Wayland client too, unless the user
        // asked the toolkit for another platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", QByteArray("wayland"));
        }
        // KWin's own services where KWin is the compositor, and GNOME Shell's
        // where the program's extension is loaded there.
        return std::make_unique<GnomeShellPlatform>(std::make_unique<KWinPlatform>(WaylandPlatform::Open()));
    case SessionKind::X11:
        break;
    }
    return X11Platform::Open();
}

}  // namespace velmora
