#pragma once

#include <cstdint>
#include <string>

#include "capture/capture_result.h"
#include "launch/file_opener.h"
#include "platform/desktop_notifications.h"

namespace velmora {

// The desktop notification of the after-capture option: one notification
// that each capture updates for as long as it is shown, so that a burst of
// captures does not stack up notifications, with the file's name and its
// picture and, where the server offers actions, buttons that open the file
// or its folder as the open commands do.
class CaptureNotifier {
public:
    // Takes the server's signals for as long as it lives.
    CaptureNotifier(DesktopNotifications& notifications, FileOpener& opener);
    ~CaptureNotifier();
    CaptureNotifier(const CaptureNotifier&) = delete;
    CaptureNotifier& operator=(const CaptureNotifier&) = delete;

    // Shows the saved capture. Where no server shows it, the message that says
    // so the first time; empty every other time (the capture stays saved).
    std::string Notify(const SavedCapture& saved);

private:
    void ActionInvoked(uint32_t id, const std::string& key);
    void Closed(uint32_t id);

    DesktopNotifications& notifications_;
    FileOpener& opener_;
    // The last notification shown, 0 before the first, and the file it names.
    uint32_t shownId_ = 0;
    std::string shownPath_;
    // The captures it has shown while it stayed on the screen; 0 once it has gone.
    int32_t shownCaptures_ = 0;
    bool failureTold_ = false;
};

}  // namespace velmora
