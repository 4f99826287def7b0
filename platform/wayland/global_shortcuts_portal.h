#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/hotkey_service.h"

class QDBusObjectPath;

namespace velmora {

// A shortcut the portal is asked to bind for one hotkey id.
struct PortalShortcut {
    int32_t id;
    QString name;         // the shortcut's id on the portal
    QString description;  // what the desktop shows the user
};

// The hotkeys through org.freedesktop.portal.GlobalShortcuts, where the
// session's portal offers it: the stored keys become the preferred triggers,
// and each activation is a press. Where the portal offers none, or any step of
// binding fails, it grabs no keys, and the desktop's own key bindings run the
// captures (`velmora --capture`); so too while the bus is still starting the
// portal, which is not waited for. Needs the Qt application from the first
// call on: the portal answers through its event loop.
class GlobalShortcutsPortal : public QObject, public HotkeyService {
    Q_OBJECT
public:
    explicit GlobalShortcutsPortal(std::vector<PortalShortcut> shortcuts);
    ~GlobalShortcutsPortal() override;

    // Once every shortcut has been asked for or refused, binds them all in
    // one request; true for an earlier one when its chord has a trigger, and
    // for the last when the portal bound them. After a failed binding
    // GrabsKeys() is false.
    bool Bind(int32_t id, const KeyChord& chord) override;
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;
    bool GrabsKeys() const override;

private slots:
    void Activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                   const QVariantMap& options);

private:
    bool BindAll();
    bool OpenSession();
    void GiveUp();

    std::vector<PortalShortcut> shortcuts_;
    // Each decided id's trigger; empty for a key that has none.
    std::map<int32_t, QString> triggers_;
    std::map<int32_t, QString> bound_;
    Handler handler_;
    QString session_;
    mutable std::optional<bool> offered_;
    bool givenUp_ = false;
};

// The XDG shortcut trigger ("CTRL+ALT+Print") of a chord; empty for a chord
// without key.
QString ShortcutTrigger(const KeyChord& chord);

}  // namespace velmora
