#pragma once

#include <QObject>
#include <QString>

#include "platform/desktop_notifications.h"

namespace velmora {

// The notification server of the session bus, called as the program (its
// name, its icon and its desktop entry, all the application id). Calls block
// the thread until the server answers or a few seconds have passed. Needs the
// Qt application from the first notification on, which starts the listening
// for the server's signals.
class QtDBusNotifications : public QObject, public DesktopNotifications {
    Q_OBJECT
public:
    std::vector<std::string> Capabilities() override;
    uint32_t Notify(const DesktopNotification& notification, uint32_t replacesId) override;
    void SetHandlers(Handlers handlers) override;

private slots:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

private:
    void ListenForTheServersSignals();

    Handlers handlers_;
    bool listening_ = false;
};

}  // namespace velmora
