#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/hotkey_service.h"

namespace velmora {

// One hotkey id as an action of the program's kglobalaccel component.
struct KGlobalAccelAction {
    int32_t id;
    QString name;         // the action's unique name in the component
    QString description;  // what the desktop's shortcut settings show
};

// The hotkeys through kglobalaccel's D-Bus interface (org.kde.kglobalaccel,
// inside KWin on Wayland), as KDE's own programs bind theirs: each bound
// chord is its action's one shortcut, the key as KWin names the press
// (KGlobalAccelKeyOf); a key another component holds is refused, and each
// activation is a press. Needs the Qt application: the presses come through
// its event loop.
class KGlobalAccelHotkeys : public QObject, public HotkeyService {
    Q_OBJECT
public:
    static constexpr char kComponent[] = "velmora";

    KGlobalAccelHotkeys(QDBusConnection bus, std::vector<KGlobalAccelAction> actions);

    bool Bind(int32_t id, const KeyChord& chord) override;
    // Removes the action from kglobalaccel, which frees its key.
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;

private slots:
    void Pressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    const KGlobalAccelAction* ActionOf(int32_t id) const;
    QStringList ActionId(const KGlobalAccelAction& action) const;
    QDBusMessage Call(const QString& method, const QVariantList& arguments);
    bool ListenForPresses();
    void Remove(const KGlobalAccelAction& action);

    QDBusConnection bus_;
    std::vector<KGlobalAccelAction> actions_;
    // Each bound id's key.
    std::map<int32_t, int> bound_;
    Handler handler_;
    bool listening_ = false;
};

}  // namespace velmora
