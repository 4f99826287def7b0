/*
 * Both ends of the link between a running program and a second start. The service puts its object
 * on the session bus, claims the well-known name and passes incoming calls to its two handlers;
 * the free functions call it from the other process and block until it replies or the timeout
 * passes. Activate is answered when its slot returns, whereas Capture hands its handler an answer
 * to be given later. An error reply's name tells the caller whether the capture failed, no program
 * was there or the call went wrong otherwise.
 */
#include "platform/dbus/running_instance_bus.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

namespace velmora {
namespace {

// A capture may wait behind others and for a portal that asks the user
// (which gives up after two minutes); only a program that has hung takes longer.
constexpr int kCaptureTimeoutMilliseconds = 10 * 60 * 1000;
// Showing the window takes no time; this is reached only by a program that has hung.
constexpr int kActivateTimeoutMilliseconds = 10000;

QDBusMessage CallRunningInstance(const char* method, const QList<QVariant>& arguments, int timeoutMilliseconds)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kRunningInstanceBusName, kRunningInstanceObjectPath,
                                                       kRunningInstanceInterface, method);
    // The bus must not try to start a program for the name.
    call.setAutoStartService(false);
    call.setArguments(arguments);
    // Without a bus connection Qt returns an error message here instead of throwing, so callers
    // need to look only at the reply's type.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMilliseconds);
}

bool NobodyHoldsTheName(const QDBusError& error)
{
    // Without auto-start the bus answers NameHasNoOwner; with it, ServiceUnknown.
    return error.name() == "org.freedesktop.DBus.Error.NameHasNoOwner" || error.type() == QDBusError::ServiceUnknown;
}

}  // namespace

RunningInstanceService::RunningInstanceService(CaptureHandler onCapture, ActivateHandler onActivate)
    : onCapture_(std::move(onCapture)), onActivate_(std::move(onActivate))
{
}

RunningInstanceService::~RunningInstanceService()
{
    // Set only by a successful claim; a program that failed to get the name has nothing to give
    // back here.
    if (registered_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(kRunningInstanceObjectPath);
        bus.unregisterService(kRunningInstanceBusName);
    }
}

RunningInstanceService::Claim RunningInstanceService::ClaimName(std::string& problem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem = "セッションバスに接続できません: " + bus.lastError().message().toStdString();
        return Claim::Unavailable;
    }
    if (!bus.registerObject(kRunningInstanceObjectPath, kRunningInstanceInterface, this,
                            QDBusConnection::ExportScriptableSlots)) {
        problem = "セッションバスに Velmora の受け口を作れません";
        return Claim::Unavailable;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        kRunningInstanceBusName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered_ = true;
        return Claim::Claimed;
    }
    // The name was not obtained, so the object registered above is taken back whichever way the
    // claim failed. An invalid reply means the request itself failed; a valid one that says
    // anything but registered means the name is taken, and then `problem` is left as it was.
    bus.unregisterObject(kRunningInstanceObjectPath);
    if (!reply.isValid()) {
        problem = "セッションバスに " + std::string(kRunningInstanceBusName) + " を登録できません: " +
                  reply.error().message().toStdString();
        return Claim::Unavailable;
    }
    return Claim::HeldByAnother;
}

void RunningInstanceService::Capture(const QString& target)
{
    // Without this Qt would send an empty reply as soon as the slot returns, which the caller
    // would read as Saved.
    setDelayedReply(true);
    // The connection and message of the call can be asked for only while the slot runs, so copies
    // travel with the answer. The service itself is not captured, and the answer does not depend
    // on it still existing.
    QDBusConnection bus = connection();
    const QDBusMessage call = message();
    onCapture_(target.toStdString(), CaptureAnswer([bus, call](const std::optional<std::string>& failure) mutable {
                   // Failed("disk full") becomes an error reply named kNotSavedError with that
                   // text, which the waiting process turns into NotSaved with the problem "disk
                   // full"; Saved() becomes an empty reply.
                   bus.send(failure ? call.createErrorReply(kNotSavedError, QString::fromStdString(*failure))
                                    : call.createReply());
               }));
}

void RunningInstanceService::Activate()
{
    // Runs before the reply goes out, so a caller that gets true knows the handler has returned.
    onActivate_();
}

CaptureHandOver HandCaptureToRunningInstance(const std::string& target)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {CaptureHandOver::Outcome::NoInstance,
                "セッションバスに接続できません: " + bus.lastError().message().toStdString()};
    }
    const QDBusMessage reply =
        CallRunningInstance("Capture", {QString::fromStdString(target)}, kCaptureTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {CaptureHandOver::Outcome::Saved, {}};
    }
    const QDBusError error(reply);
    // Tested first because this error comes from the program itself and its text is meant for the
    // user as it stands. What neither test matches, a timeout included, ends as Refused.
    if (error.name() == kNotSavedError) {
        return {CaptureHandOver::Outcome::NotSaved, error.message().toStdString()};
    }
    if (NobodyHoldsTheName(error)) {
        return {CaptureHandOver::Outcome::NoInstance, "起動中の Velmora が見つかりません"};
    }
    return {CaptureHandOver::Outcome::Refused, error.message().toStdString()};
}

bool ActivateRunningInstance(std::string& problem)
{
    const QDBusMessage reply = CallRunningInstance("Activate", {}, kActivateTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return true;
    }
    // Written on failure only; after a success `problem` keeps what the caller had in it.
    problem = QDBusError(reply).message().toStdString();
    return false;
}

}  // namespace velmora
