// A stand-in for the desktop's GlobalShortcuts portal on the session bus. It
// binds whatever it is asked to and keeps the requests; a test reads them and
// activates a shortcut through /test (net.halvane.Velmora.FakeGlobalShortcuts).
// "--refuse-session" or "--refuse-bind" makes that step end with response 2.
// Prints "ready" once it has its name.
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include "platform/wayland/portal_shortcut_list.h"

namespace {

// The caller's name and its handle_token follow, so the caller can work out the path and listen
// there before it calls.
const char kRequestPrefix[] = "/org/freedesktop/portal/desktop/request/";

// Sends the Request's answer after the call's reply, as the real portal does.
void AnswerLater(QObject* context, const QString& path, uint code, const QVariantMap& results)
{
    // A zero timer fires only when the event loop runs again, after the slot has returned its
    // path. The lambda holds copies because the slot's locals are gone by then, and the timer is
    // dropped if the context is destroyed first.
    QTimer::singleShot(0, context, [path, code, results] {
        QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
        response << code << results;
        QDBusConnection::sessionBus().send(response);
    });
}

}  // namespace

// Each slot returns the path of a Request at once, and the outcome follows as that Request's
// Response signal. QDBusContext supplies the calling message, from which the paths are built.
class FakeGlobalShortcutsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    bool refuseSession = false;
    bool refuseBind = false;
    // The path made by the latest CreateSession, refused or not. BindShortcuts compares with it
    // and Activate names it.
    QString session;
    QStringList bound;  // "id preferred_trigger description", in the order asked

    uint version() const { return 1; }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        const QString sender = Sender();
        // A caller ":1.42" with the token "abc" gets the session path ending in "1_42/abc".
        session = QString("/org/freedesktop/portal/desktop/session/%1/%2")
                      .arg(sender, options.value("session_handle_token").toString());
        const QString request = kRequestPrefix + sender + "/" + options.value("handle_token").toString();
        // The handle goes out as a string, and even with a refusal; the code tells the two apart.
        AnswerLater(this, request, refuseSession ? 2 : 0, {{"session_handle", session}});
        return QDBusObjectPath(request);
    }

    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionHandle, const velmora::PortalShortcutList& shortcuts,
                                  const QString&, const QVariantMap& options)
    {
        const QString request = kRequestPrefix + Sender() + "/" + options.value("handle_token").toString();
        // A handle other than the latest session's is answered as a refusal is, with 2, and
        // nothing is added to bound.
        if (sessionHandle.path() != session || refuseBind) {
            AnswerLater(this, request, 2, {});
            return QDBusObjectPath(request);
        }
        velmora::PortalShortcutList result;
        for (const velmora::PortalShortcutEntry& shortcut : shortcuts) {
            const QString trigger = shortcut.properties.value("preferred_trigger").toString();
            // One entry reads "mouse F12 " and then the description. Entries pile up over repeated
            // calls; none is ever removed.
            bound << shortcut.id + " " + trigger + " " + shortcut.properties.value("description").toString();
            // The trigger is given back just as it was preferred, as if the user had accepted each
            // one.
            result.append({shortcut.id, {{"description", shortcut.properties.value("description")},
                                         {"trigger_description", trigger}}});
        }
        AnswerLater(this, request, 0, {{"shortcuts", QVariant::fromValue(result)}});
        return QDBusObjectPath(request);
    }

private:
    // Object paths allow neither ':' nor '.', so ":1.42" becomes "1_42". This needs the message of
    // a running D-Bus call, so only the slots may call it, not a timer.
    QString Sender() const { return message().service().mid(1).replace('.', '_'); }
};

// The test's side of the fake, at /test under an interface of its own, so that it stays apart from
// what the program under test calls.
class FakeControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.halvane.Velmora.FakeGlobalShortcuts")
public:
    explicit FakeControl(FakeGlobalShortcutsPortal& portal) : portal_(portal) {}

public slots:
    QStringList Bound() const { return portal_.bound; }

    void Activate(const QString& shortcutId)
    {
        QDBusMessage activated = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                            "org.freedesktop.portal.GlobalShortcuts", "Activated");
        // The argument types make up the signal's signature: the path must go as an object path,
        // not a string, and the timestamp as 64 bits unsigned. The id is not checked against
        // bound.
        activated << QVariant::fromValue(QDBusObjectPath(portal_.session)) << shortcutId << qulonglong{1}
                  << QVariantMap{};
        QDBusConnection::sessionBus().send(activated);
    }

private:
    // Not owned: the portal must outlive this object, as main's order of declaration ensures.
    FakeGlobalShortcutsPortal& portal_;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // QtDBus has to know both types before it can read the list in BindShortcuts or send one back.
    qDBusRegisterMetaType<velmora::PortalShortcutEntry>();
    qDBusRegisterMetaType<velmora::PortalShortcutList>();
    FakeGlobalShortcutsPortal portal;
    for (int i = 1; i < argc; ++i) {
        // The || keeps a flag that an earlier argument has set; other arguments are ignored.
        portal.refuseSession = portal.refuseSession || std::strcmp(argv[i], "--refuse-session") == 0;
        portal.refuseBind = portal.refuseBind || std::strcmp(argv[i], "--refuse-bind") == 0;
    }
    FakeControl control(portal);
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name is taken last, so whoever sees it on the bus finds both objects already there.
    if (!bus.registerObject("/org/freedesktop/portal/desktop", &portal, exported) ||
        !bus.registerObject("/test", &control, exported) || !bus.registerService("org.freedesktop.portal.Desktop")) {
        std::fprintf(stderr, "fake_global_shortcuts_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_global_shortcuts_portal.moc"
