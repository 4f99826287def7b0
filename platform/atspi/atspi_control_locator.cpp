#include "platform/atspi/atspi_control_locator.h"

#include <unistd.h>

#include <QDBusMessage>

#include "platform/atspi/control_at_point.h"
#include "platform/atspi/qt_accessibility_tree.h"

namespace velmora {
namespace {

const QString kConnectionName = QStringLiteral("velmora-accessibility-bus");

// The accessibility bus's address, from its launcher on the session bus.
std::optional<QString> AccessibilityBusAddress(std::chrono::steady_clock::time_point deadline)
{
    QDBusConnection session = QDBusConnection::sessionBus();
    const int timeout = MillisecondsUntil(deadline);
    if (!session.isConnected() || timeout <= 0) {
        return std::nullopt;
    }
    QDBusMessage question =
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    // A press of a hotkey starts no accessibility bus: the applications that
    // would be on it started before it.
    question.setAutoStartService(false);
    const QDBusMessage reply = session.call(question, QDBus::Block, timeout);
    const QList<QVariant> arguments = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || arguments.size() != 1 ||
        arguments.front().metaType() != QMetaType::fromType<QString>() || arguments.front().toString().isEmpty()) {
        return std::nullopt;
    }
    return arguments.front().toString();
}

}  // namespace

AtspiControlLocator::AtspiControlLocator(std::chrono::milliseconds deadline) : deadline_(deadline) {}

AtspiControlLocator::~AtspiControlLocator()
{
    if (madeConnection_) {
        QDBusConnection::disconnectFromBus(kConnectionName);
    }
}

std::optional<ScreenRect> AtspiControlLocator::ControlAt(uint32_t processId, ScreenPoint point,
                                                         const ScreenRect& window)
{
    // The program's own windows would have to answer on the thread that asks.
    if (processId == static_cast<uint32_t>(getpid())) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + deadline_;
    const std::optional<QDBusConnection> connection = Connection(deadline);
    if (!connection) {
        return std::nullopt;
    }
    QtAccessibilityTree tree(*connection, deadline);
    try {
        return ControlAtPoint(tree, processId, point, window);
    } catch (const AccessibilityUnanswered&) {
        // An application that is busy, or gone meanwhile, has its window taken whole.
        return std::nullopt;
    }
}

void AtspiControlLocator::Prepare()
{
    // A bus that is not there yet is looked for again at each lookup.
    Connection(std::chrono::steady_clock::now() + deadline_);
}

std::optional<QDBusConnection> AtspiControlLocator::Connection(std::chrono::steady_clock::time_point deadline)
{
    if (madeConnection_) {
        QDBusConnection kept(kConnectionName);
        if (kept.isConnected()) {
            return kept;
        }
        QDBusConnection::disconnectFromBus(kConnectionName);
        madeConnection_ = false;
    }
    const std::optional<QString> address = AccessibilityBusAddress(deadline);
    if (!address) {
        return std::nullopt;
    }
    QDBusConnection made = QDBusConnection::connectToBus(*address, kConnectionName);
    madeConnection_ = true;
    if (!made.isConnected()) {
        return std::nullopt;
    }
    return made;
}

}  // namespace velmora
