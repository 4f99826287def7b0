#include "platform/wayland/screenshot_portal.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include "platform/platform_error.h"

namespace velmora {
namespace {

const char kService[] = "org.freedesktop.portal.Desktop";
const char kPath[] = "/org/freedesktop/portal/desktop";
const char kInterface[] = "org.freedesktop.portal.Screenshot";
const char kRequestInterface[] = "org.freedesktop.portal.Request";
// Long enough for the user to answer the desktop's question the first time.
constexpr int kAnswerTimeoutMilliseconds = 120000;
constexpr int kCallTimeoutMilliseconds = 10000;

PlatformError PortalError(const QString& what)
{
    return PlatformError("スクリーンショットのポータルから画面を受け取れません: " + what.toStdString());
}

}  // namespace

// Receives the Response signal of one request.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 0;
    QVariantMap results;

public slots:
    void Response(uint responseCode, const QVariantMap& responseResults)
    {
        answered = true;
        code = responseCode;
        results = responseResults;
        emit done();
    }

signals:
    void done();
};

bool ScreenshotPortal::Offered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    call << QString(kInterface) << QString("version");
    return bus.call(call, QDBus::Block, kCallTimeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}

QImage ScreenshotPortal::Take()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        throw PortalError("セッションバスに接続できません");
    }
    // The request's object path is known before the call, so that no answer
    // can come before it is listened for.
    const QString token = QString("velmora%1").arg(++requests_);
    const QString sender = bus.baseService().mid(1).replace('.', '_');
    QString requestPath = QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalResponse response;
    bus.connect(kService, requestPath, kRequestInterface, "Response", &response,
                SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Screenshot");
    call << QString() << QVariantMap{{"handle_token", token}, {"interactive", false}};
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        bus.disconnect(kService, requestPath, kRequestInterface, "Response", &response,
                       SLOT(Response(uint, QVariantMap)));
        throw PortalError(QDBusError(reply).message());
    }
    // Portals before version 0.9 choose the path themselves.
    const QString handle = qvariant_cast<QDBusObjectPath>(reply.arguments().front()).path();
    if (handle != requestPath) {
        bus.disconnect(kService, requestPath, kRequestInterface, "Response", &response,
                       SLOT(Response(uint, QVariantMap)));
        requestPath = handle;
        bus.connect(kService, requestPath, kRequestInterface, "Response", &response,
                    SLOT(Response(uint, QVariantMap)));
    }
    if (!response.answered) {
        QEventLoop loop;
        QObject::connect(&response, &PortalResponse::done, &loop, &QEventLoop::quit);
        QTimer::singleShot(kAnswerTimeoutMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    bus.disconnect(kService, requestPath, kRequestInterface, "Response", &response, SLOT(Response(uint, QVariantMap)));

    if (!response.answered) {
        throw PortalError("答えがありません");
    }
    if (response.code == 1) {
        throw PlatformError("画面の取り込みが許可されませんでした");
    }
    if (response.code != 0) {
        throw PortalError(QString("応答 %1").arg(response.code));
    }
    const QString file = QUrl(response.results.value("uri").toString()).toLocalFile();
    const QImage picture(file);
    // The file was made for this capture alone.
    QFile::remove(file);
    if (picture.isNull()) {
        throw PortalError("画像ファイル " + file + " を読めません");
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace velmora

#include "screenshot_portal.moc"
