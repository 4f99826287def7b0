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

// The desktop's notification server (org.freedesktop.Notifications).
class DesktopNotifications {
public:
    struct Handlers {
        // The user chose the action of that key on the notification of that id.
        std::function<void(uint32_t id, const std::string& key)> actionInvoked;
        // The notification of that id has gone: expired, dismissed or closed.
        std::function<void(uint32_t id)> closed;
    };

    virtual ~DesktopNotifications() = default;

    // What the server offers ("actions", "body-markup", ...). Throws
    // PlatformError where there is no server or it does not answer.
    virtual std::vector<std::string> Capabilities() = 0;

    // Shows the notification in place of the one of `replacesId`, or as a new
    // one for 0; gives the id it is shown under. Throws PlatformError where
    // there is no server, it does not answer or it refuses.
    virtual uint32_t Notify(const DesktopNotification& notification, uint32_t replacesId) = 0;

    // The server's signals go to these from the event loop, from now on.
    virtual void SetHandlers(Handlers handlers) = 0;
};

}  // namespace velmora
