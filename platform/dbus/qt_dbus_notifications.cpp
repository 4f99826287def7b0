/*
 * Talks to the session's notification server without blocking: requests go out as asynchronous
 * calls, and replies, failures and the server's signals come back through whichever handlers are
 * set at that moment. Both requests pass through Call, which starts the listening before it sends,
 * then routes an error reply to the failed handler and a good one to the request's own function,
 * which checks its shape before reading it. The capabilities are kept together with the bus owner
 * that gave them and dropped when the name passes to another owner.
 */
#include "platform/dbus/qt_dbus_notifications.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMetaObject>
#include <QStringList>
#include <QVariantMap>

#include "platform/application_id.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// Long enough for the bus to start a server on the first call; a server that
// has hung is given up after it.
constexpr int kCallTimeoutMilliseconds = 5000;
// The server's own default for how long the notification stays.
constexpr int kServerDefaultTimeout = -1;
constexpr char kNoBus[] = "セッションバスに接続できません";

std::string Reason(const QDBusError& error)
{
    // The three timeout kinds are told to the user as one, because the bus library may report a
    // silent server as any of them. Errors not listed keep their D-Bus name and message.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return "このセッションには通知を表示するサーバー (" + std::string(kService) + ") がありません";
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return "通知サーバーが応答しません";
    case QDBusError::Disconnected:
        return kNoBus;
    default:
        return "通知サーバーがエラーを返しました: " + error.name().toStdString() + ": " + error.message().toStdString();
    }
}

QDBusConnection ConnectedBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        throw PlatformError(std::string(kNoBus) + ": " + bus.lastError().message().toStdString());
    }
    return bus;
}

std::string Malformed(const char* method)
{
    return "通知サーバーの " + std::string(method) + " の応答が正しくありません";
}

// The handler as it is now: one that a nested event loop replaces meanwhile stays whole while it runs.
template <typename Handler, typename... Arguments>
void Run(const Handler& current, const Arguments&... arguments)
{
    if (const Handler handler = current) {
        handler(arguments...);
    }
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void QtDBusNotifications::ListenToTheServer()
{
    // The watcher doubles as the mark that listening is set up. It is filled only after both
    // signals are connected, so a failed attempt leaves it empty and the next call tries again.
    if (ownerWatcher_) {
        return;
    }
    // Signals from the server's name only: nobody else can choose an action.
    QDBusConnection bus = ConnectedBus();
    // Qt looks this slot up by its text at run time: renaming it or changing its parameter types
    // still compiles, but the connection then fails and the exception below is thrown.
    const char* const actionSlot = SLOT(ActionInvoked(uint, QString));
    if (!bus.connect(kService, kPath, kInterface, "ActionInvoked", this, actionSlot) ||
        !bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(NotificationClosed(uint, uint)))) {
        // Both or neither, so that the next try does not listen twice.
        bus.disconnect(kService, kPath, kInterface, "ActionInvoked", this, actionSlot);
        throw PlatformError("通知サーバーの知らせを受け取れません: " + bus.lastError().message().toStdString());
    }
    // Watched before the first question, so that no change of owner after its answer goes unseen.
    ownerWatcher_.emplace(kService, bus, QDBusServiceWatcher::WatchForOwnerChange);
    connect(&*ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The new owner is empty when the server goes away, which also drops the answer. A
                // notice naming the owner that has already answered, say ":1.42" for a stored
                // ":1.42", keeps it.
                if (capabilities_ && capabilities_->owner != newOwner) {
                    capabilities_.reset();
                }
            });
}

void QtDBusNotifications::Call(const char* method, const QList<QVariant>& arguments,
                               std::function<void(const QDBusMessage& reply)> answered)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    QDBusPendingCallWatcher* watcher = nullptr;
    // Both calls in here can throw PlatformError. It is turned into a queued failure, so callers
    // of AskCapabilities and Notify learn of a missing bus through the failed handler and need not
    // catch it.
    try {
        ListenToTheServer();
        watcher = new QDBusPendingCallWatcher(ConnectedBus().asyncCall(call, kCallTimeoutMilliseconds), this);
    } catch (const PlatformError& error) {
        FailLater(error.what());
        return;
    }
    // With this object as the context and as the watcher's parent, a reply that arrives after its
    // destruction runs nothing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, answered = std::move(answered)] {
                // The watcher is still emitting the signal that led here, so it must not be
                // deleted directly; the deletion waits for the event loop and the reply can still
                // be read below.
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    Fail(Reason(QDBusError(reply)));
                    return;
                }
                answered(reply);
            });
}

void QtDBusNotifications::FailLater(const std::string& reason)
{
    // The reason is captured by value, since the caller's string is gone by the time the event
    // loop runs this.
    QMetaObject::invokeMethod(this, [this, reason] { Fail(reason); }, Qt::QueuedConnection);
}

void QtDBusNotifications::Fail(const std::string& reason) const
{
    Run(handlers_.failed, reason);
}

void QtDBusNotifications::AskCapabilities()
{
    if (capabilities_) {
        // A known answer still goes through the event loop, so the handler runs after
        // AskCapabilities has returned, as it does for a fresh one. The list is copied because a
        // change of owner may reset the stored one first.
        QMetaObject::invokeMethod(
            this, [this, capabilities = capabilities_->capabilities] { Run(handlers_.capabilitiesGiven, capabilities); },
            Qt::QueuedConnection);
        return;
    }
    Call("GetCapabilities", {}, [this](const QDBusMessage& reply) {
        if (reply.arguments().size() != 1 || reply.signature() != "as") {
            Fail(Malformed("GetCapabilities"));
            return;
        }
        std::vector<std::string> capabilities;
        for (const QString& capability : reply.arguments().front().toStringList()) {
            capabilities.push_back(capability.toStdString());
        }
        // The answer's sender is the owner of the name that answered.
        capabilities_ = OwnersCapabilities{reply.service(), capabilities};
        // Stored before the handler runs, so a handler that asks again is served from the store.
        // The local list is passed, which stays whole even if the stored one is reset meanwhile.
        Run(handlers_.capabilitiesGiven, capabilities);
    });
}

void QtDBusNotifications::Notify(const DesktopNotification& notification, uint32_t replacesId)
{
    QStringList actions;
    for (const NotificationAction& action : notification.actions) {
        // Keys and labels alternate in one flat list, so two actions make four strings: key,
        // label, key, label.
        actions << Text(action.key) << Text(action.label);
    }
    QVariantMap hints{{"desktop-entry", QString(VELMORA_APPLICATION_ID)}};
    if (!notification.imageUri.empty()) {
        hints.insert("image-path", Text(notification.imageUri));
    }
    Call("Notify",
         {QString("Velmora"), QVariant::fromValue(uint{replacesId}), QString(VELMORA_APPLICATION_ID),
          Text(notification.summary), Text(notification.body), actions, hints, kServerDefaultTimeout},
         [this](const QDBusMessage& reply) {
             if (reply.arguments().size() != 1 || reply.signature() != "u") {
                 Fail(Malformed("Notify"));
                 return;
             }
             // The server's id goes to the shown handler; later actions and closings carry an id
             // to match against it.
             Run(handlers_.shown, uint32_t{reply.arguments().front().toUInt()});
         });
}

void QtDBusNotifications::SetHandlers(Handlers handlers)
{
    // All handlers are replaced together, and a reply still under way goes to the new ones.
    handlers_ = std::move(handlers);
}

void QtDBusNotifications::ActionInvoked(uint id, const QString& key)
{
    Run(handlers_.actionInvoked, uint32_t{id}, key.toStdString());
}

void QtDBusNotifications::NotificationClosed(uint id, uint)
{
    Run(handlers_.closed, uint32_t{id});
}

}  // namespace velmora
