// A stand-in for the desktop's Screenshot portal on the session bus: each
// request is answered with a picture file of a fixed pattern (fake_portal_picture.h),
// written to the folder named on the command line. Prints "ready" once it has
// its name.
#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include "tests/wayland/fake_portal_picture.h"

class FakeScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)
public:
    explicit FakeScreenshotPortal(QString folder) : folder_(std::move(folder)) {}
    uint version() const { return 2; }

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options)
    {
        const QString sender = message().service().mid(1).replace('.', '_');
        const QString path = QString("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        const QString file = QDir(folder_).filePath(QString("shot-%1.png").arg(++shots_));
        velmora::test_support::FakePortalPicture().save(file);
        // The answer follows the reply, as the real portal's does.
        QTimer::singleShot(0, this, [path, file] {
            QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            response << uint{0} << QVariantMap{{"uri", QUrl::fromLocalFile(file).toString()}};
            QDBusConnection::sessionBus().send(response);
        });
        return QDBusObjectPath(path);
    }

private:
    QString folder_;
    int shots_ = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "fake_screenshot_portal: FOLDER\n");
        return 2;
    }
    FakeScreenshotPortal portal(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/portal/desktop", &portal,
                            QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllSlots |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService("org.freedesktop.portal.Desktop")) {
        std::fprintf(stderr, "fake_screenshot_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_screenshot_portal.moc"
