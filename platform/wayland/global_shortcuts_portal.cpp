/*
 * Collects the hotkeys' triggers and binds them through the desktop portal in one request. Bind()
 * records a trigger for each id and, when none is outstanding, calls BindAll(), which opens the
 * session if needed and checks the portal's answer. Any failure there leads to GiveUp(), which is
 * final for this object: `givenUp_` is never reset, so GrabsKeys() stays false. Activated() turns
 * the portal's shortcut names back into ids for the handler.
 */
#include "platform/wayland/global_shortcuts_portal.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QVariant>

#include "platform/wayland/portal_request.h"
#include "platform/wayland/portal_shortcut_list.h"

namespace velmora {
namespace {

const char kInterface[] = "org.freedesktop.portal.GlobalShortcuts";

// Accepts the session handle both as a D-Bus object path and as a plain string; a missing value
// gives an empty string.
QString PathOf(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QDBusObjectPath>() ? qvariant_cast<QDBusObjectPath>(value).path()
                                                                       : value.toString();
}

}  // namespace

// Control and Super with "a" give "CTRL+LOGO+a". The modifiers come in a fixed order, so equal
// chords give equal strings, which the comparison in BindAll() relies on.
QString ShortcutTrigger(const KeyChord& chord)
{
    if (chord.keysym.empty()) {
        return {};
    }
    QString trigger;
    if (chord.control) {
        trigger += "CTRL+";
    }
    if (chord.alt) {
        trigger += "ALT+";
    }
    if (chord.shift) {
        trigger += "SHIFT+";
    }
    if (chord.super) {
        trigger += "LOGO+";
    }
    return trigger + QString::fromStdString(chord.keysym);
}

GlobalShortcutsPortal::GlobalShortcutsPortal(std::vector<PortalShortcut> shortcuts) : shortcuts_(std::move(shortcuts))
{
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    // After the application the bus connection is gone, and the portal ends
    // the session with it.
    if (QCoreApplication::instance() != nullptr) {
        GiveUp();
    }
}

bool GlobalShortcutsPortal::GrabsKeys() const
{
    // Asked until the portal gives a definite answer, which is then kept for the life of the
    // object.
    if (!offered_.has_value()) {
        const PortalPresence presence = PortalPresenceOf(QDBusConnection::sessionBus(), kInterface);
        // A portal still starting is not waited for: the desktop's key
        // bindings serve for now, and the next binding looks again.
        if (presence == PortalPresence::Starting) {
            return false;
        }
        offered_ = presence == PortalPresence::Offered;
    }
    return *offered_ && !givenUp_;
}

bool GlobalShortcutsPortal::Bind(int32_t id, const KeyChord& chord)
{
    const bool known = std::any_of(shortcuts_.begin(), shortcuts_.end(),
                                   [id](const PortalShortcut& shortcut) { return shortcut.id == id; });
    // Nothing is recorded in this case, so a hotkey refused while the portal is starting has to be
    // bound again later.
    if (!known || !GrabsKeys()) {
        return false;
    }
    const QString trigger = ShortcutTrigger(chord);
    // An empty trigger is recorded too, so that a refused key counts as decided. With two
    // shortcuts, the first refused and the second given a key, the second call finds two of two
    // and binds.
    triggers_[id] = trigger;
    if (trigger.isEmpty()) {
        return false;
    }
    if (triggers_.size() < shortcuts_.size()) {
        return true;
    }
    return BindAll();
}

void GlobalShortcutsPortal::Unbind(int32_t id)
{
    // Forgets the trigger only on this side. The portal may go on sending activations, which
    // Activated() drops for want of an entry. Binding the same key again makes `triggers_` equal
    // `bound_`, and no new request is needed.
    triggers_.erase(id);
}

void GlobalShortcutsPortal::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

bool GlobalShortcutsPortal::OpenSession()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, "CreateSession");
    const PortalAnswer answer =
        CallThroughPortalRequest(bus, call, {{"session_handle_token", "velmora"}}, kPortalAnswerTime);
    // Portals answer with code 0 for success; other codes mean that the user cancelled or the
    // request failed.
    if (!answer.answered || answer.code != 0) {
        return false;
    }
    // Stored before the signal is connected: if connecting fails, GiveUp() still knows which
    // session to close. The signal is connected before any shortcut is bound, so no activation is
    // missed.
    session_ = PathOf(answer.results.value("session_handle"));
    return !session_.isEmpty() &&
           bus.connect(kPortalService, kPortalPath, kInterface, "Activated", this,
                       SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

bool GlobalShortcutsPortal::BindAll()
{
    if (triggers_ == bound_) {
        return true;
    }
    if (session_.isEmpty() && !OpenSession()) {
        GiveUp();
        return false;
    }
    // The types must be registered with Qt D-Bus before a value of them is put into a message or
    // read from one.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<PortalShortcutList>();
    PortalShortcutList list;
    for (const PortalShortcut& shortcut : shortcuts_) {
        // at() finds an entry for each shortcut: Bind() admits only known ids and comes here only
        // when there are as many triggers as shortcuts.
        const QString& trigger = triggers_.at(shortcut.id);
        if (!trigger.isEmpty()) {
            list.append({shortcut.name, {{"description", shortcut.description}, {"preferred_trigger", trigger}}});
        }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, "BindShortcuts");
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(list) << QString();
    const PortalAnswer answer = CallThroughPortalRequest(QDBusConnection::sessionBus(), call, {}, kPortalAnswerTime);
    if (!answer.answered || answer.code != 0) {
        GiveUp();
        return false;
    }
    // Every shortcut asked for must be among those the portal bound.
    const auto bound = qdbus_cast<PortalShortcutList>(answer.results.value("shortcuts"));
    for (const PortalShortcutEntry& asked : list) {
        if (std::none_of(bound.begin(), bound.end(),
                         [&asked](const PortalShortcutEntry& entry) { return entry.id == asked.id; })) {
            GiveUp();
            return false;
        }
    }
    // Only after full success, so that `bound_` always describes a set the portal accepted.
    bound_ = triggers_;
    return true;
}

void GlobalShortcutsPortal::GiveUp()
{
    givenUp_ = true;
    if (session_.isEmpty()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(kPortalService, kPortalPath, kInterface, "Activated", this,
                   SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    QDBusMessage close = QDBusMessage::createMethodCall(kPortalService, session_, "org.freedesktop.portal.Session", "Close");
    // A portal that has gone ended the session with it.
    close.setAutoStartService(false);
    // Sent without waiting for a reply, since the destructor comes through here as well.
    bus.call(close, QDBus::NoBlock);
    // A second call then returns early instead of closing the session twice.
    session_.clear();
}

void GlobalShortcutsPortal::Activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong,
                                      const QVariantMap&)
{
    // The signal subscription is not limited to one session, so activations that name another are
    // filtered out here.
    if (session.path() != session_ || !handler_) {
        return;
    }
    for (const PortalShortcut& shortcut : shortcuts_) {
        if (shortcut.name == shortcutId && triggers_.count(shortcut.id) != 0) {
            handler_(shortcut.id);
        }
    }
}

}  // namespace velmora
