/*
 * Puts each accessibility question as D-Bus method calls and decodes the replies. Every call goes
 * out through CallAll, which sends its batch at once under the one deadline; an error reply or a
 * missed deadline becomes AccessibilityUnanswered. OnlyArgument then checks a reply's shape before
 * a Read function takes it apart, so those functions check no types themselves.
 */
#include "platform/atspi/qt_accessibility_tree.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include "platform/dbus/rectangle_argument.h"

namespace velmora {
namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
// Where AT-SPI names no object.
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");
// AT-SPI's coordinate type for the screen's.
constexpr uint32_t kScreenCoordinates = 0;
// The bit of AT-SPI's state set (ATSPI_STATE_SHOWING).
constexpr uint32_t kShowingState = 25;

QDBusMessage CallOn(const AccessibleObject& object, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromStdString(object.connection),
                                          QString::fromStdString(object.path), interface, method);
}

[[noreturn]] void Meaningless(const char* what)
{
    throw AccessibilityUnanswered(std::string("the accessibility bus answered no ") + what);
}

// The reply's one argument, marshalled as the signature says.
QDBusArgument OnlyArgument(const QDBusMessage& reply, const char* signature)
{
    const QList<QVariant> arguments = reply.arguments();
    // No argument, or more than one, leaves an invalid variant, which matches neither type below
    // and so ends in Meaningless.
    QVariant value = arguments.size() == 1 ? arguments.front() : QVariant();
    // Some toolkits wrap an object reference in a variant.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    // Qt leaves structures and arrays such as "(so)" or "au" undecoded in a QDBusArgument, while a
    // plain string or number arrives as its own type and is refused here.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        Meaningless(signature);
    }
    const auto argument = value.value<QDBusArgument>();
    // An empty array still carries its signature, so an object without children passes.
    if (argument.currentSignature() != QLatin1String(signature)) {
        Meaningless(signature);
    }
    return argument;
}

AccessibleObject ReadObject(const QDBusArgument& argument)
{
    QString connection;
    QDBusObjectPath path;
    // Reading moves the argument's position on, so each call from ReadObjects takes the next
    // structure of the array.
    argument.beginStructure();
    argument >> connection >> path;
    argument.endStructure();
    return {connection.toStdString(), path.path().toStdString()};
}

std::vector<AccessibleObject> ReadObjects(const QDBusArgument& argument)
{
    std::vector<AccessibleObject> objects;
    argument.beginArray();
    while (!argument.atEnd()) {
        objects.push_back(ReadObject(argument));
    }
    argument.endArray();
    return objects;
}

bool ReadShowing(const QDBusArgument& argument)
{
    std::vector<uint32_t> words;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint32_t word = 0;
        argument >> word;
        words.push_back(word);
    }
    argument.endArray();
    // The state set comes as 32-bit words, lowest first: state 25 is bit 25 of word 0 (25 / 32 =
    // 0, 25 % 32 = 25). An empty set counts as not showing.
    return words.size() > kShowingState / 32 && (words[kShowingState / 32] >> (kShowingState % 32) & 1) != 0;
}

ScreenRect ReadExtents(const QDBusArgument& argument)
{
    return ReadRectangleArgument(argument, [](int32_t x, int32_t y, int32_t width, int32_t height) {
        return ExtentsRect(x, y, width, height);
    });
}

}  // namespace

QtAccessibilityTree::QtAccessibilityTree(QDBusConnection connection, std::chrono::steady_clock::time_point deadline)
    : connection_(std::move(connection)), deadline_(deadline)
{
}

std::vector<AccessibleApplication> QtAccessibilityTree::Applications()
{
    // The registry's root object has the applications as its children.
    const std::vector<AccessibleObject> roots =
        Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"});
    std::vector<QDBusMessage> questions;
    for (const AccessibleObject& root : roots) {
        // The bus itself knows the process behind a connection. Questions are in the order of
        // roots, so replies[i] belongs to roots[i]. An error for one of them ends the whole
        // listing.
        questions.push_back(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", "GetConnectionUnixProcessID")
                                << QString::fromStdString(root.connection));
    }
    const std::vector<QDBusMessage> replies = CallAll(questions);
    std::vector<AccessibleApplication> applications;
    for (size_t i = 0; i < roots.size(); ++i) {
        const QList<QVariant> arguments = replies[i].arguments();
        // A lone number is already decoded by Qt, so OnlyArgument would refuse it.
        if (arguments.size() != 1 || arguments.front().metaType() != QMetaType::fromType<uint32_t>()) {
            Meaningless("process id");
        }
        applications.push_back({roots[i], arguments.front().toUInt()});
    }
    return applications;
}

std::vector<AccessibleObject> QtAccessibilityTree::Children(const AccessibleObject& object)
{
    return ReadObjects(OnlyArgument(Call(CallOn(object, kAccessible, "GetChildren")), "a(so)"));
}

std::optional<AccessibleObject> QtAccessibilityTree::ObjectAt(const AccessibleObject& object, ScreenPoint point)
{
    QDBusMessage question = CallOn(object, kComponent, "GetAccessibleAtPoint");
    question << point.x << point.y << kScreenCoordinates;
    AccessibleObject found = ReadObject(OnlyArgument(Call(question), "(so)"));
    if (found.path == kNullPath.toStdString() || found.connection.empty()) {
        return std::nullopt;
    }
    return found;
}

AccessibleShape QtAccessibilityTree::ShapeOf(const AccessibleObject& object)
{
    QDBusMessage extents = CallOn(object, kComponent, "GetExtents");
    extents << kScreenCoordinates;
    // Asked together, the two cost one wait instead of two; the state is replies[0], the extents
    // replies[1].
    const std::vector<QDBusMessage> replies = CallAll({CallOn(object, kAccessible, "GetState"), extents});
    return {ReadShowing(OnlyArgument(replies[0], "au")), ReadExtents(OnlyArgument(replies[1], "(iiii)"))};
}

QDBusMessage QtAccessibilityTree::Call(const QDBusMessage& call)
{
    return CallAll({call}).front();
}

std::vector<QDBusMessage> QtAccessibilityTree::CallAll(const std::vector<QDBusMessage>& calls)
{
    const int timeout = MillisecondsUntil(deadline_);
    // This must come before any call is sent: Qt takes a timeout of -1 for its default, which
    // could outlast the deadline by far.
    if (timeout <= 0) {
        throw AccessibilityUnanswered("the accessibility bus did not answer in time");
    }
    std::vector<QDBusPendingCall> pending;
    pending.reserve(calls.size());
    for (const QDBusMessage& call : calls) {
        // Calls sent together can share one timeout: with 200 ms left, three calls wait about 200
        // ms in all, not 600.
        pending.push_back(connection_.asyncCall(call, timeout));
    }
    std::vector<QDBusMessage> replies;
    for (QDBusPendingCall& answer : pending) {
        // Waiting goes in sending order, whatever order the answers arrive in, which keeps replies
        // matched to calls; one that is already there returns at once.
        answer.waitForFinished();
        const QDBusMessage reply = answer.reply();
        // A timeout also arrives as an error message, so it is caught here too.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            throw AccessibilityUnanswered(reply.errorMessage().toStdString());
        }
        replies.push_back(reply);
    }
    return replies;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    // Rounding up keeps a remainder usable: 0.4 ms left gives 1, not 0. Once the deadline has
    // passed the result is 0 or negative, which callers must treat as no time left.
    return static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
}

}  // namespace velmora
