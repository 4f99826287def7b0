#pragma once

#include "platform/x11/x11_connection.h"

namespace velmora {

// Asks the window manager to activate the window as the user's own request
// (_NET_ACTIVE_WINDOW from an application), dated with a timestamp taken from
// the server just now: window managers that guard against focus stealing
// (mutter, marco) weigh it against the focused window's last use, and the
// toolkit's own time may be far older than the request that asked for this.
// Works on a connection of its own, so that no event of `connection` is taken
// from the reader that waits for it. false when the server cannot be reached.
bool ActivateWindowNow(X11Connection& connection, Window window);

}  // namespace velmora
