#pragma once

#include <QImage>

namespace velmora {

// org.freedesktop.portal.Screenshot on the session bus, for compositors that
// let no client read the screen itself (GNOME, KDE Plasma): the portal writes
// the whole screen to a picture file, which is read and removed at once.
// Needs the Qt application: the answer comes back through its event loop.
class ScreenshotPortal {
public:
    // Whether the session's portal offers screenshots.
    static bool Offered();

    // The whole screen, asked for without the portal's own dialog. Waits,
    // handling events, until the portal answers; the first time the desktop
    // may ask the user whether Velmora may take screenshots. Throws
    // PlatformError when the portal refuses or fails.
    QImage Take();
};

}  // namespace velmora
