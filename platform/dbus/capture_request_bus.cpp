#include "platform/dbus/capture_request_bus.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

namespace velmora {
namespace {

// The running program answers before it captures, so this is only ever
// reached by a program that has hung.
constexpr int kHandOverTimeoutMilliseconds = 10000;

}  // namespace

CaptureRequestService::CaptureRequestService(Handler handler) : handler_(std::move(handler)) {}

CaptureRequestService::~CaptureRequestService()
{
    if (registered_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(kCaptureRequestObjectPath);
        bus.unregisterService(kCaptureRequestBusName);
    }
}

bool CaptureRequestService::Register(std::string& problem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem = "セッションバスに接続できません: " + bus.lastError().message().toStdString();
        return false;
    }
    if (!bus.registerObject(kCaptureRequestObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        problem = "セッションバスにキャプチャの受け口を作れません";
        return false;
    }
    // No queueing for the name: a second instance must not take the requests
    // over once the first one ends.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        kCaptureRequestBusName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(kCaptureRequestObjectPath);
        problem = std::string("別の Velmora がすでに ") + kCaptureRequestBusName + " を使っています";
        return false;
    }
    registered_ = true;
    return true;
}

void CaptureRequestService::Capture(const QString& target)
{
    if (!handler_(target.toStdString())) {
        sendErrorReply(QDBusError::InvalidArgs, "unknown capture target: " + target);
    }
}

CaptureHandOver HandCaptureToRunningInstance(const std::string& target)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {CaptureHandOver::Outcome::NoInstance,
                "セッションバスに接続できません: " + bus.lastError().message().toStdString()};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kCaptureRequestBusName, kCaptureRequestObjectPath,
                                                       kCaptureRequestInterface, "Capture");
    // The bus must not try to start a program for the name.
    call.setAutoStartService(false);
    call << QString::fromStdString(target);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOverTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {CaptureHandOver::Outcome::HandedOver, {}};
    }
    const QDBusError error(reply);
    // Without auto-start the bus answers NameHasNoOwner; with it, ServiceUnknown.
    if (error.name() == "org.freedesktop.DBus.Error.NameHasNoOwner" || error.type() == QDBusError::ServiceUnknown) {
        return {CaptureHandOver::Outcome::NoInstance, "起動中の Velmora が見つかりません"};
    }
    return {CaptureHandOver::Outcome::Refused, "Velmora がキャプチャを受け取りませんでした: " +
                                                   error.message().toStdString()};
}

}  // namespace velmora
