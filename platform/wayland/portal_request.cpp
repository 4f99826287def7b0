#include "platform/wayland/portal_request.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace velmora {
namespace {

const char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr int kCallTimeoutMilliseconds = 10000;

int lastToken = 0;

}  // namespace

// Receives the Response signal of one request.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    PortalAnswer answer;

public slots:
    void Response(uint code, const QVariantMap& results)
    {
        answer.answered = true;
        answer.code = code;
        answer.results = results;
        emit done();
    }

signals:
    void done();
};

bool PortalOffers(QDBusConnection bus, const QString& interface)
{
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
    call << interface << QString("version");
    return bus.call(call, QDBus::Block, kCallTimeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}

PortalAnswer CallThroughPortalRequest(QDBusConnection bus, QDBusMessage call, QVariantMap options,
                                      int answerTimeoutMilliseconds)
{
    if (!bus.isConnected()) {
        PortalAnswer noBus;
        noBus.error = "セッションバスに接続できません";
        return noBus;
    }
    const QString service = call.service();
    // The request's object path is known before the call, so that no answer
    // can come before it is listened for.
    const QString token = QString("velmora%1").arg(++lastToken);
    const QString sender = bus.baseService().mid(1).replace('.', '_');
    QString requestPath = QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalResponse response;
    const auto listen = [&](bool on) {
        if (on) {
            bus.connect(service, requestPath, kRequestInterface, "Response", &response,
                        SLOT(Response(uint, QVariantMap)));
        } else {
            bus.disconnect(service, requestPath, kRequestInterface, "Response", &response,
                           SLOT(Response(uint, QVariantMap)));
        }
    };
    listen(true);

    options.insert("handle_token", token);
    call << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        listen(false);
        PortalAnswer refused;
        refused.error = QDBusError(reply).message();
        return refused;
    }
    // Portals before version 0.9 choose the path themselves.
    const QString handle = qvariant_cast<QDBusObjectPath>(reply.arguments().front()).path();
    if (handle != requestPath) {
        listen(false);
        requestPath = handle;
        listen(true);
    }
    if (!response.answer.answered) {
        QEventLoop loop;
        QObject::connect(&response, &PortalResponse::done, &loop, &QEventLoop::quit);
        QTimer::singleShot(answerTimeoutMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    listen(false);
    if (!response.answer.answered) {
        response.answer.error = "答えがありません";
    }
    return response.answer;
}

}  // namespace velmora

#include "portal_request.moc"
