/*
 * Binds hotkey ids to KDE global shortcuts through blocking D-Bus calls and passes their presses
 * to one handler. Bind registers the action, asks for its key and makes sure the component's press
 * signal is subscribed to; a failure after registering removes the action again. bound_ records
 * the keys kglobalaccel granted, and both Unbind and Pressed go by it, so an action without an
 * entry there neither costs a call nor reaches the handler.
 */
#include "platform/kwin/kglobalaccel_hotkeys.h"

#include <algorithm>
#include <utility>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QVariant>

#include "platform/kwin/kglobalaccel_keys.h"

namespace velmora {
namespace {

const char kService[] = "org.kde.kglobalaccel";
const char kComponentInterface[] = "org.kde.kglobalaccel.Component";
// setShortcut's flags: the action is there to be pressed, and the keys given
// are its keys, whatever kglobalaccel had stored for it.
constexpr uint kSetPresent = 2;
constexpr uint kNoAutoloading = 4;
// The limit of one call, during which the calling thread blocks. A Bind that fails at getComponent
// makes four calls in turn, so with a silent kglobalaccel the waits add up.
constexpr int kCallMilliseconds = 10000;

}  // namespace

KGlobalAccelHotkeys::KGlobalAccelHotkeys(QDBusConnection bus, std::vector<KGlobalAccelAction> actions)
    : bus_(std::move(bus)), actions_(std::move(actions))
{
}

const KGlobalAccelAction* KGlobalAccelHotkeys::ActionOf(int32_t id) const
{
    // The pointer goes into actions_, which no method changes after construction, so it stays good
    // as long as this object. Null means an id that was not given to the constructor.
    const auto found = std::find_if(actions_.begin(), actions_.end(),
                                    [id](const KGlobalAccelAction& action) { return action.id == id; });
    return found != actions_.end() ? &*found : nullptr;
}

QStringList KGlobalAccelHotkeys::ActionId(const KGlobalAccelAction& action) const
{
    // kglobalaccel takes the four by position: the unique names of component and action, which
    // identify the shortcut, then the texts shown for each.
    return {kComponent, action.name, "Velmora", action.description};
}

QDBusMessage KGlobalAccelHotkeys::Call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, "/kglobalaccel", "org.kde.KGlobalAccel", method);
    call.setArguments(arguments);
    return bus_.call(call, QDBus::Block, kCallMilliseconds);
}

bool KGlobalAccelHotkeys::ListenForPresses()
{
    if (listening_) {
        return true;
    }
    // The component exists in kglobalaccel once one of its actions is registered, so Bind calls
    // this after doRegister. After a failure listening_ stays false and the next Bind tries again.
    const QDBusMessage component = Call("getComponent", {QString(kComponent)});
    if (component.type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    // A reply without an object path gives an empty one here. It must not reach connect(), which
    // takes an empty path as a match for every path.
    const QString path = qdbus_cast<QDBusObjectPath>(component.arguments().value(0)).path();
    listening_ = !path.isEmpty() && bus_.connect(kService, path, kComponentInterface, "globalShortcutPressed", this,
                                                 SLOT(Pressed(QString, QString, qlonglong)));
    return listening_;
}

bool KGlobalAccelHotkeys::Bind(int32_t id, const KeyChord& chord)
{
    const KGlobalAccelAction* action = ActionOf(id);
    const int key = KGlobalAccelKeyOf(chord);
    // The id's own entry is skipped, so binding the same chord to it again is allowed. If id 1 has
    // Meta+A, then id 2 asking for Meta+A is refused here, before any call to kglobalaccel.
    const bool keyBoundHere = std::any_of(bound_.begin(), bound_.end(), [&](const auto& entry) {
        return entry.first != id && entry.second == key;
    });
    if (action == nullptr || key == 0 || keyBoundHere) {
        return false;
    }
    const QStringList actionId = ActionId(*action);
    if (Call("doRegister", {actionId}).type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    const QDBusMessage set =
        Call("setShortcut", {actionId, QVariant::fromValue(QList<int>{key}), kSetPresent | kNoAutoloading});
    // A key that another component holds is left out of the keys given back.
    const bool given = set.type() == QDBusMessage::ReplyMessage &&
                       qdbus_cast<QList<int>>(set.arguments().value(0)).contains(key);
    // A key granted without the press signal would be taken from other programs and still do
    // nothing, so the action is given back in both cases.
    if (!given || !ListenForPresses()) {
        Remove(*action);
        return false;
    }
    bound_[id] = key;
    return true;
}

void KGlobalAccelHotkeys::Unbind(int32_t id)
{
    const KGlobalAccelAction* action = ActionOf(id);
    // The erase also tells whether the id was bound: a second Unbind of the same id makes no call.
    if (action != nullptr && bound_.erase(id) != 0) {
        Remove(*action);
    }
}

void KGlobalAccelHotkeys::Remove(const KGlobalAccelAction& action)
{
    // An action that kglobalaccel does not have (or a kglobalaccel that has
    // gone) holds no key either.
    static_cast<void>(Call("unregister", {QString(kComponent), action.name}));
}

void KGlobalAccelHotkeys::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

void KGlobalAccelHotkeys::Pressed(const QString& component, const QString& action, qlonglong)
{
    if (component != kComponent || !handler_) {
        return;
    }
    // A press already on its way when its id was unbound is dropped by the look into bound_. The
    // handler may call Bind or Unbind, since these change bound_ and not the list being walked.
    for (const KGlobalAccelAction& known : actions_) {
        if (known.name == action && bound_.count(known.id) != 0) {
            handler_(known.id);
        }
    }
}

}  // namespace velmora
