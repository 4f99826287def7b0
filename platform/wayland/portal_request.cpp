#include "platform/wayland/portal_request.h"

#include <algorithm>

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUuid>

namespace velmora {
namespace {

const char kRequestInterface[] = "org.freedesktop.portal.Request";

// A token no other request of this connection has used: a random one keeps
// no count between calls.
QString NewRequestToken()
{
    return "velmora" + QUuid::createUuid().toString(QUuid::Id128);
}

}  // namespace

// Receives the Response signal of one request, from the portal that took
// the call alone: the answer names a file that is read and removed.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    // The unique name of the portal's connection, once its reply has told it.
    void ExpectFrom(const QString& portal) { portal_ = portal; }
    bool Answered() const { return answer_.answered; }
    PortalAnswer Answer() const { return answer_; }

public slots:
    void Response(uint code, const QVariantMap& results, const QDBusMessage& message)
    {
        if (portal_.isEmpty() || message.service() != portal_) {
            return;
        }
        answer_.answered = true;
        answer_.code = code;
        answer_.results = results;
        emit done();
    }

signals:
    void done();

private:
    PortalAnswer answer_;
    QString portal_;
};

PortalPresence PortalPresenceOf(QDBusConnection bus, const QString& interface)
{
    if (!bus.isConnected()) {
        return PortalPresence::Lacking;
    }
    QDBusConnectionInterface* daemon = bus.interface();
    const QDBusReply<bool> running = daemon->isServiceRegistered(kPortalService);
    if (running.isValid() && running.value()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
        call << interface << QString("version");
        // Only the running portal is asked: should it end meanwhile, the bus
        // must not start another and keep the caller waiting.
        call.setAutoStartService(false);
        return bus.call(call, QDBus::Block, kPortalCallMilliseconds).type() == QDBusMessage::ReplyMessage
                   ? PortalPresence::Offered
                   : PortalPresence::Lacking;
    }
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    if (!startable.isValid() || !startable.value().contains(kPortalService)) {
        return PortalPresence::Lacking;
    }
    // The bus answers once the portal runs; the next look finds it running.
    QDBusMessage start = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "StartServiceByName");
    start << QString(kPortalService) << uint{0};
    bus.call(start, QDBus::NoBlock);
    return PortalPresence::Starting;
}

PortalAnswer CallThroughPortalRequest(QDBusConnection bus, QDBusMessage call, QVariantMap options,
                                      std::chrono::milliseconds answerTime)
{
    if (!bus.isConnected()) {
        PortalAnswer noBus;
        noBus.error = "セッションバスに接続できません";
        return noBus;
    }
    // The request's object path is known before the call, so that no answer
    // can come before it is listened for. The signal is matched by its path
    // and checked for its sender afterwards: a portal the bus starts for
    // this call owns its name only from the moment it answers, too late for
    // a match by that name.
    const QString token = NewRequestToken();
    const QString sender = bus.baseService().mid(1).replace('.', '_');
    QString requestPath = QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalResponse response;
    const auto listen = [&](bool on) {
        if (on) {
            bus.connect(QString(), requestPath, kRequestInterface, "Response", &response,
                        SLOT(Response(uint, QVariantMap, QDBusMessage)));
        } else {
            bus.disconnect(QString(), requestPath, kRequestInterface, "Response", &response,
                           SLOT(Response(uint, QVariantMap, QDBusMessage)));
        }
    };
    listen(true);

    options.insert("handle_token", token);
    call << options;
    const QDeadlineTimer deadline(answerTime);
    const QDBusMessage reply =
        bus.call(call, QDBus::Block, static_cast<int>(std::min<int64_t>(kPortalCallMilliseconds, answerTime.count())));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        listen(false);
        PortalAnswer refused;
        refused.error = QDBusError(reply).message();
        return refused;
    }
    response.ExpectFrom(reply.service());
    // Portals before version 0.9 choose the path themselves.
    const QString handle = qvariant_cast<QDBusObjectPath>(reply.arguments().front()).path();
    if (handle != requestPath) {
        listen(false);
        requestPath = handle;
        listen(true);
    }
    if (!response.Answered()) {
        QEventLoop loop;
        QObject::connect(&response, &PortalResponse::done, &loop, &QEventLoop::quit);
        QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
        loop.exec();
    }
    listen(false);
    PortalAnswer answer = response.Answer();
    if (!answer.answered) {
        answer.timedOut = true;
        answer.error = "答えがありません";
    }
    return answer;
}

}  // namespace velmora

#include "portal_request.moc"
