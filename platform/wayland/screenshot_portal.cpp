#include "platform/wayland/screenshot_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QUrl>
#include <QVariantMap>

#include "platform/platform_error.h"
#include "platform/wayland/portal_request.h"

namespace velmora {
namespace {

const char kInterface[] = "org.freedesktop.portal.Screenshot";
// Long enough for the user to answer the desktop's question the first time.
constexpr int kAnswerTimeoutMilliseconds = 120000;

PlatformError PortalError(const QString& what)
{
    return PlatformError("スクリーンショットのポータルから画面を受け取れません: " + what.toStdString());
}

}  // namespace

bool ScreenshotPortal::Offered()
{
    return PortalOffers(QDBusConnection::sessionBus(), kInterface);
}

QImage ScreenshotPortal::Take()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, "Screenshot");
    call << QString();
    const PortalAnswer response = CallThroughPortalRequest(QDBusConnection::sessionBus(), call,
                                                           {{"interactive", false}}, kAnswerTimeoutMilliseconds);
    if (!response.answered) {
        throw PortalError(response.error);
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

