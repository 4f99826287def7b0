#include "platform/wayland/screenshot_portal.h"

#include <QAbstractEventDispatcher>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVariantMap>

#include "platform/platform_error.h"
#include "platform/wayland/portal_request.h"

namespace velmora {
namespace {

const char kInterface[] = "org.freedesktop.portal.Screenshot";

PlatformError PortalError(const QString& what)
{
    return PlatformError("スクリーンショットのポータルから画面を受け取れません: " + what.toStdString());
}

PlatformError Unanswered()
{
    return PlatformError("画面の取り込みを許可するかどうかの問いに答えがなかったため、キャプチャできません");
}

// Whether the portal's permission store holds a refusal of screenshots for
// programs outside a sandbox (the empty application id), which is what the
// portal keeps when the user answers its question with a refusal.
bool ScreenshotsRefused()
{
    QDBusMessage lookup = QDBusMessage::createMethodCall(
        "org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
        "org.freedesktop.impl.portal.PermissionStore", "Lookup");
    lookup << QString("screenshot") << QString("screenshot");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(lookup, QDBus::Block, kPortalCallMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    QMap<QString, QStringList> permissions;
    reply.arguments().front().value<QDBusArgument>() >> permissions;
    return permissions.value(QString()) == QStringList{"no"};
}

}  // namespace

ScreenshotPortal::ScreenshotPortal() : ScreenshotPortal(kPortalAnswerTime) {}

ScreenshotPortal::ScreenshotPortal(std::chrono::milliseconds answerTime) : answerTime_(answerTime) {}

ScreenshotPortal::~ScreenshotPortal()
{
    QObject::disconnect(idleWatch_);
}

bool ScreenshotPortal::Offered() const
{
    return PortalPresenceOf(QDBusConnection::sessionBus(), kInterface) != PortalPresence::Lacking;
}

QImage ScreenshotPortal::Take()
{
    if (unanswered_) {
        throw Unanswered();
    }
    const int loopLevel = QThread::currentThread()->loopLevel();
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, "Screenshot");
    call << QString();
    const PortalAnswer response =
        CallThroughPortalRequest(QDBusConnection::sessionBus(), call, {{"interactive", false}}, answerTime_);
    if (response.timedOut) {
        ForgetUnansweredOnceIdleAt(loopLevel);
        throw Unanswered();
    }
    if (!response.answered) {
        throw PortalError(response.error);
    }
    // The portal answers a refusal of its permission question with 2 and
    // keeps it; 1 (cancelled) comes from portals that take no screenshot
    // without a dialog (KDE Plasma's), where nobody was asked.
    if (response.code == 2 && ScreenshotsRefused()) {
        throw PlatformError("画面の取り込みが許可されませんでした");
    }
    if (response.code == 1) {
        throw PortalError("ポータルが要求を取り消しました (応答 1)");
    }
    if (response.code != 0) {
        throw PortalError(QString("ポータルが画面を撮れませんでした (応答 %1)").arg(response.code));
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

// The captures asked for while the request waited are run, one after the
// other, before the event loop that ran the first one waits for events again;
// once it does, a new press asks the portal again.
void ScreenshotPortal::ForgetUnansweredOnceIdleAt(int loopLevel)
{
    unanswered_ = true;
    QObject::disconnect(idleWatch_);
    idleWatch_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                  [this, loopLevel] {
                                      if (QThread::currentThread()->loopLevel() <= loopLevel) {
                                          unanswered_ = false;
                                          QObject::disconnect(idleWatch_);
                                      }
                                  });
}

}  // namespace velmora
