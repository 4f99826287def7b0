/*
 * Answers both requests alike, by calling the failed handler with one fixed text.
 */
#include "platform/win32/no_notification_server.h"

#include <QTimer>

namespace velmora {

namespace {

const char kNoServer[] = "Windows ではデスクトップ通知を使えません";

}  // namespace

void NoNotificationServer::AskCapabilities()
{
    AnswerNone();
}

void NoNotificationServer::Notify(const DesktopNotification& notification, uint32_t replacesId)
{
    (void)notification;
    (void)replacesId;
    AnswerNone();
}

void NoNotificationServer::SetHandlers(Handlers handlers)
{
    handlers_ = std::move(handlers);
}

void NoNotificationServer::AnswerNone()
{
    // Even with no delay this runs after the caller has returned, and it uses the handlers set by
    // then. Destroying answers_ cancels it.
    QTimer::singleShot(0, &answers_, [this] {
        if (handlers_.failed) {
            handlers_.failed(kNoServer);
        }
    });
}

}  // namespace velmora
