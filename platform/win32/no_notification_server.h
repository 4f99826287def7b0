#pragma once

#include <QObject>

#include "platform/desktop_notifications.h"

namespace velmora {

// Windows has no notification server of the desktop's kind: every call is
// answered, from the event loop, that there is none, as where a Linux
// session runs none. Needs the Qt application.
class NoNotificationServer : public DesktopNotifications {
public:
    void AskCapabilities() override;
    void Notify(const DesktopNotification& notification, uint32_t replacesId) override;
    void SetHandlers(Handlers handlers) override;

private:
    void AnswerNone();

    Handlers handlers_;
    // The answers go with it.
    QObject answers_;
};

}  // namespace velmora
