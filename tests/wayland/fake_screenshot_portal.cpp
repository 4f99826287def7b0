// A stand-in for the desktop's Screenshot portal on the session bus: each
// request is answered with a picture file of a fixed pattern (fake_portal_picture.h),
// written to the folder named on the command line. Prints "ready" once it has
// its name. A test reads how many requests came, and the last one's path,
// through /test (net.halvane.Velmora.FakeScreenshot). The options:
//   --never-answer    requests get their handle and never an answer, as when
//                     nobody answers the desktop's permission question
//   --answer CODE     every request is answered with CODE and no picture
//   --refused         every request is answered with 2, and the permission
//                     store keeps the refusal, as after the user refused
//   --wait-for FILE   the name is taken only once FILE exists
#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include "tests/wayland/fake_portal_picture.h"

using Permissions = QMap<QString, QStringList>;

class FakeScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)
public:
    FakeScreenshotPortal(QString folder, std::optional<uint> answer) : folder_(std::move(folder)), answer_(answer) {}
    uint version() const { return 2; }
    uint requests = 0;
    QString lastRequest;
    bool neverAnswer = false;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options)
    {
        ++requests;
        const QString sender = message().service().mid(1).replace('.', '_');
        const QString path = QString("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        lastRequest = path;
        if (neverAnswer) {
            return QDBusObjectPath(path);
        }
        uint code = answer_.value_or(0);
        QVariantMap results;
        if (!answer_) {
            const QString file = QDir(folder_).filePath(QString("shot-%1.png").arg(requests));
            velmora::test_support::FakePortalPicture().save(file);
            results.insert("uri", QUrl::fromLocalFile(file).toString());
        }
        // The answer follows the reply, as the real portal's does.
        QTimer::singleShot(0, this, [path, code, results] {
            QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            response << code << results;
            QDBusConnection::sessionBus().send(response);
        });
        return QDBusObjectPath(path);
    }

private:
    QString folder_;
    std::optional<uint> answer_;
};

// The permission store as the portal leaves it once the user has refused
// screenshots for programs outside a sandbox.
class FakePermissionStore : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.PermissionStore")
public slots:
    Permissions Lookup(const QString& table, const QString& id, QDBusVariant& data)
    {
        data = QDBusVariant(QVariant(0));
        if (table == "screenshot" && id == "screenshot") {
            return {{QString(), {"no"}}};
        }
        return {};
    }
};

class FakeControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.halvane.Velmora.FakeScreenshot")
public:
    explicit FakeControl(FakeScreenshotPortal& portal) : portal_(portal) {}

public slots:
    uint Requests() const { return portal_.requests; }
    QString LastRequest() const { return portal_.lastRequest; }

private:
    FakeScreenshotPortal& portal_;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption neverAnswer("never-answer");
    const QCommandLineOption answer("answer", "", "CODE");
    const QCommandLineOption refused("refused");
    const QCommandLineOption waitFor("wait-for", "", "FILE");
    parser.addOptions({neverAnswer, answer, refused, waitFor});
    parser.addPositionalArgument("folder", "");
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "fake_screenshot_portal: [options] FOLDER\n");
        return 2;
    }
    std::optional<uint> code;
    if (parser.isSet(answer)) {
        code = parser.value(answer).toUInt();
    } else if (parser.isSet(refused)) {
        code = 2;
    }
    FakeScreenshotPortal portal(parser.positionalArguments().front(), code);
    portal.neverAnswer = parser.isSet(neverAnswer);
    FakeControl control(portal);
    FakePermissionStore store;
    qDBusRegisterMetaType<Permissions>();
    while (parser.isSet(waitFor) && !QFile::exists(parser.value(waitFor))) {
        QThread::msleep(20);
    }
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/portal/desktop", &portal, exported) ||
        !bus.registerObject("/test", &control, exported) ||
        (parser.isSet(refused) &&
         (!bus.registerObject("/org/freedesktop/impl/portal/PermissionStore", &store, exported) ||
          !bus.registerService("org.freedesktop.impl.portal.PermissionStore"))) ||
        !bus.registerService("org.freedesktop.portal.Desktop")) {
        std::fprintf(stderr, "fake_screenshot_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_screenshot_portal.moc"
