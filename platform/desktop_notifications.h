#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A button of a notification: the key the server hands back when it is
// chosen, and the label it shows.
struct NotificationAction {
    std::string key;
    std::string label;

    bool operator==(const NotificationAction&) const = default;
};

// What one desktop notification shows; the program's name, icon and desktop
// entry go with every one.
struct DesktopNotification {
    std::string summary;
    // Plain text, or markup where the server lists "body-markup".
    std::string body;
    // The picture shown beside the text, as a file URI; none when empty.
    std::string imageUri;
    // Only where the server lists "actions".
    std::vector<NotificationAction> actions;

    bool operator==(const DesktopNotification&) const = default;
};

// The desktop's notification server (org.freedesktop.Notifications). A call
// only sends the request and returns: a server may take seconds to answer,
// or never answer, and the capture that asked must not wait for it. The
// answer, or why there is none, comes later to the handlers, from the event
// loop and never inside the call; a caller that keeps one call waiting at a
// time knows which call it answers.
class DesktopNotifications {
public:
    struct Handlers {
        // The answer to AskCapabilities: what the server offers ("actions", "body-markup", ...).
        std::function<void(const std::vector<std::string>& capabilities)> capabilitiesGiven;
        // The answer to Notify: the id the notification is shown under.
        std::function<void(uint32_t id)> shown;
        // A call that got no answer: no server, none within the deadline, or a refusal.
        std::function<void(const std::string& reason)> failed;
        // The user chose the action of that key on the notification of that id.
        std::function<void(uint32_t id, const std::string& key)> actionInvoked;
        // The notification of that id has gone: expired, dismissed or closed.
        std::function<void(uint32_t id)> closed;
    };

    virtual ~DesktopNotifications() = default;

    // Asks what the server offers.
    virtual void AskCapabilities() = 0;

    // Asks the server to show the notification in place of the one of
    // `replacesId`, or as a new one for 0.
    virtual void Notify(const DesktopNotification& notification, uint32_t replacesId) = 0;

    // The answers and the server's signals go to these from now on; none
    // after empty ones.
    virtual void SetHandlers(Handlers handlers) = 0;
};

}  // namespace velmora
