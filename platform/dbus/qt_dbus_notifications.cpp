#include "platform/dbus/qt_dbus_notifications.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/application_id.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// Long enough for the bus to start a server on the first call; the window
// waits this long only for a server that has hung.
constexpr int kCallTimeoutMilliseconds = 5000;
// The server's own default for how long the notification stays.
constexpr int kServerDefaultTimeout = -1;
constexpr char kNoBus[] = "セッションバスに接続できません";

std::string Reason(const QDBusError& error)
{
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

// The server's answer to the call; throws PlatformError where there is none.
QDBusMessage Call(const char* method, const QList<QVariant>& arguments)
{
    QDBusConnection bus = ConnectedBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw PlatformError(Reason(QDBusError(reply)));
    }
    return reply;
}

[[noreturn]] void ThrowMalformed(const char* method)
{
    throw PlatformError("通知サーバーの " + std::string(method) + " の応答が正しくありません");
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void QtDBusNotifications::ListenForTheServersSignals()
{
    if (listening_) {
        return;
    }
    // Signals from the server's name only: nobody else can choose an action.
    QDBusConnection bus = ConnectedBus();
    const char* const actionSlot = SLOT(ActionInvoked(uint, QString));
    if (!bus.connect(kService, kPath, kInterface, "ActionInvoked", this, actionSlot) ||
        !bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(NotificationClosed(uint, uint)))) {
        // Both or neither, so that the next try does not listen twice.
        bus.disconnect(kService, kPath, kInterface, "ActionInvoked", this, actionSlot);
        throw PlatformError("通知サーバーの知らせを受け取れません: " + bus.lastError().message().toStdString());
    }
    listening_ = true;
}

std::vector<std::string> QtDBusNotifications::Capabilities()
{
    const QDBusMessage reply = Call("GetCapabilities", {});
    if (reply.arguments().size() != 1 || reply.signature() != "as") {
        ThrowMalformed("GetCapabilities");
    }
    std::vector<std::string> capabilities;
    for (const QString& capability : reply.arguments().front().toStringList()) {
        capabilities.push_back(capability.toStdString());
    }
    return capabilities;
}

uint32_t QtDBusNotifications::Notify(const DesktopNotification& notification, uint32_t replacesId)
{
    ListenForTheServersSignals();
    QStringList actions;
    for (const NotificationAction& action : notification.actions) {
        actions << Text(action.key) << Text(action.label);
    }
    QVariantMap hints{{"desktop-entry", QString(VELMORA_APPLICATION_ID)}};
    if (!notification.imageUri.empty()) {
        hints.insert("image-path", Text(notification.imageUri));
    }
    const QDBusMessage reply = Call("Notify", {QString("Velmora"), QVariant::fromValue(uint{replacesId}),
                                               QString(VELMORA_APPLICATION_ID), Text(notification.summary),
                                               Text(notification.body), actions, hints, kServerDefaultTimeout});
    if (reply.arguments().size() != 1 || reply.signature() != "u") {
        ThrowMalformed("Notify");
    }
    return reply.arguments().front().toUInt();
}

void QtDBusNotifications::SetHandlers(Handlers handlers)
{
    handlers_ = std::move(handlers);
}

void QtDBusNotifications::ActionInvoked(uint id, const QString& key)
{
    if (handlers_.actionInvoked) {
        handlers_.actionInvoked(id, key.toStdString());
    }
}

void QtDBusNotifications::NotificationClosed(uint id, uint)
{
    if (handlers_.closed) {
        handlers_.closed(id);
    }
}

}  // namespace velmora
