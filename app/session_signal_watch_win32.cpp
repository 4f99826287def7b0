// Windows sends no signals: a logout or shutdown reaches the program as the
// session manager's requests alone, and another start's request as a window
// message (Win32SingleInstance).
#include "app/session_signal_watch.h"

namespace velmora {

struct SessionSignalWatch::Reader {};

SessionSignalWatch::SessionSignalWatch(std::function<void()> bringToFront, std::function<void()> endSession)
{
    (void)bringToFront;
    (void)endSession;
}

SessionSignalWatch::~SessionSignalWatch() = default;

}  // namespace velmora
