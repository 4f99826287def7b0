#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture_result.h"
#include "launch/file_opener.h"
#include "platform/desktop_notifications.h"

namespace velmora {

// The desktop notification of the after-capture option: one notification
// that each capture updates for as long as it is shown, so that a burst of
// captures does not stack up notifications, with the file's name and its
// picture and, where the server offers actions, buttons that open the file
// or its folder as the open commands do. It never waits for the server:
// while one call waits for its answer, the latest capture waits here and
// goes out once the answer has come, with the id it gave.
class CaptureNotifier {
public:
    // Where the message that no server shows the notification goes, the
    // first time only, from the event loop.
    using FailureDisplay = std::function<void(const std::string& message)>;

    // Takes the server's answers and signals for as long as it lives.
    CaptureNotifier(DesktopNotifications& notifications, FileOpener& opener, FailureDisplay showFailure);
    ~CaptureNotifier();
    CaptureNotifier(const CaptureNotifier&) = delete;
    CaptureNotifier& operator=(const CaptureNotifier&) = delete;

    // Shows the saved capture, at once or once the call before has been
    // answered; returns at once.
    void Notify(const SavedCapture& saved);

private:
    void Send();
    void CapabilitiesGiven(const std::vector<std::string>& capabilities);
    void Shown(uint32_t id);
    void Failed(const std::string& reason);
    void ActionInvoked(uint32_t id, const std::string& key);
    void Closed(uint32_t id);

    DesktopNotifications& notifications_;
    FileOpener& opener_;
    FailureDisplay showFailure_;
    // The last notification shown, 0 before the first, and the file it names.
    uint32_t shownId_ = 0;
    std::string shownPath_;
    // The captures the notification on the screen counts, those on their way
    // to it included; 0 once it has gone.
    int32_t shownCaptures_ = 0;
    // Captures that one notification names: how many, and the latest's file.
    struct Captures {
        int32_t count = 0;
        std::string path;
        std::string name;
    };
    // Those the call that waits for its answer is about, if one waits, and
    // those that came since, which wait for that answer.
    bool calling_ = false;
    Captures sent_;
    Captures waiting_;
    bool failureTold_ = false;
};

}  // namespace velmora
