#pragma once

#include <functional>

#include "app/app_services.h"
#include "platform/platform.h"

namespace velmora {

// The program's run once its back ends are made: the main window with its
// hotkeys, shown until the session or the user ends it. `onActivation`
// receives what brings the window to the front, for another start's request.
// Returns the exit code.
int RunMainWindow(const AppServices& services, Platform& platform,
                  const std::function<void(std::function<void()>)>& onActivation);

}  // namespace velmora
