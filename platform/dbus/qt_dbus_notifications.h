#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include "platform/desktop_notifications.h"

namespace velmora {

// The notification server of the session bus, called as the program (its
// name, its icon and its desktop entry, all the application id). Each call
// is answered from the event loop once the server answers or a few seconds
// have passed. The capabilities are asked once of each process that owns
// the server's name: a server started anew is asked again. Needs the Qt
// application from the first call on, which starts the listening for the
// server's signals.
class QtDBusNotifications : public QObject, public DesktopNotifications {
    Q_OBJECT
public:
    void AskCapabilities() override;
    void Notify(const DesktopNotification& notification, uint32_t replacesId) override;
    void SetHandlers(Handlers handlers) override;

private slots:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

private:
    // The capabilities as the name's owner of the time gave them.
    struct OwnersCapabilities {
        QString owner;
        std::vector<std::string> capabilities;
    };

    void ListenToTheServer();
    // Sends the call; its reply goes to `answered`, its failure to the failed handler.
    void Call(const char* method, const QList<QVariant>& arguments,
              std::function<void(const QDBusMessage& reply)> answered);
    // From the event loop, so that no answer comes inside the call.
    void FailLater(const std::string& reason);
    void Fail(const std::string& reason) const;

    Handlers handlers_;
    std::optional<QDBusServiceWatcher> ownerWatcher_;
    std::optional<OwnersCapabilities> capabilities_;
};

}  // namespace velmora
