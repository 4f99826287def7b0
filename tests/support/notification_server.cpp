/*
 * Plays a desktop notification server on a bus, split over two threads. The D-Bus slots of
 * NotificationServerObject run on thread_, while the test calls the methods of NotificationServer
 * from its own; what they share is guarded by mutex_. Notify records each call it does not refuse
 * and answers at once, or stores the reply until ReleaseNotifyAnswers sends it. The constructor
 * returns once the name is taken, and the destructor leaves the bus before it stops the thread.
 */
#include "tests/support/notification_server.h"

#include <stdexcept>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>

namespace velmora::test_support {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";

}  // namespace

// The server's object on the bus, its slots the interface's methods.
class NotificationServerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationServerObject(NotificationServer& server) : server_(server) {}

public slots:
    QStringList GetCapabilities()
    {
        const std::lock_guard lock(server_.mutex_);
        ++server_.capabilityAsks_;
        return server_.capabilities_;
    }

    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        const std::lock_guard lock(server_.mutex_);
        // A refused call is not recorded and uses up no id. The error reply takes the place of the
        // return value, so the 0 is not sent.
        if (!server_.refusal_.isEmpty()) {
            sendErrorReply(server_.refusal_, "refused by the test");
            return 0;
        }
        // A replacement keeps the id it names and does not advance the counter: after a first
        // notification with id 1, one that replaces 1 is 1 again, and the next new one is 2.
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        server_.notifications_.push_back(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
        // The delayed reply keeps QtDBus from sending the return value. The answer is built here,
        // while message() still refers to this call.
        if (server_.holding_) {
            setDelayedReply(true);
            server_.heldAnswers_.push_back(message().createReply(QVariant::fromValue(id)));
        }
        return id;
    }

    // Accepts the call and changes nothing; the closing signal is sent by
    // NotificationServer::Close.
    void CloseNotification(uint) {}

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = "test";
        version = "1";
        specVersion = "1.2";
        return "stand-in";
    }

private:
    NotificationServer& server_;
    uint lastId_ = 0;
};

// The connection name contains this object's address, so servers that exist side by side do not
// share a connection. Throws when the path or the bus name cannot be registered.
NotificationServer::NotificationServer(const std::string& busAddress, const QStringList& capabilities)
    : connectionName_(QString("notification-server-%1").arg(reinterpret_cast<quintptr>(this))),
      object_(std::make_unique<NotificationServerObject>(*this)),
      capabilities_(capabilities)
{
    thread_.start();
    object_->moveToThread(&thread_);
    bool registered = false;
    // Blocks until the lambda has run on thread_, which makes it sound to capture locals by
    // reference and to read registered afterwards.
    QMetaObject::invokeMethod(
        object_.get(),
        [&] {
            QDBusConnection connection =
                QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_);
            // The object goes on the bus before the name, so a client that sees the name finds the
            // object in place.
            registered = connection.registerObject(kPath, object_.get(), QDBusConnection::ExportAllSlots) &&
                         connection.registerService(kService);
        },
        Qt::BlockingQueuedConnection);
    // The destructor does not run when a constructor throws, and a QThread must not be destroyed
    // while it runs, so the thread is stopped here.
    if (!registered) {
        thread_.quit();
        thread_.wait();
        throw std::runtime_error("the notification server could not take its name");
    }
}

NotificationServer::~NotificationServer()
{
    // Needs the event loop of thread_ still running; after quit this blocking call would not
    // return.
    QMetaObject::invokeMethod(
        object_.get(), [this] { QDBusConnection::disconnectFromBus(connectionName_); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

std::vector<NotificationServer::Notification> NotificationServer::Notifications() const
{
    const std::lock_guard lock(mutex_);
    return notifications_;
}

int NotificationServer::CapabilityAsks() const
{
    const std::lock_guard lock(mutex_);
    return capabilityAsks_;
}

void NotificationServer::HoldNotifyAnswers()
{
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void NotificationServer::ReleaseNotifyAnswers()
{
    // The answers are taken out under the lock and sent after its release, so a Notify that
    // arrives meanwhile need not wait for the sends.
    std::vector<QDBusMessage> answers;
    {
        const std::lock_guard lock(mutex_);
        holding_ = false;
        answers.swap(heldAnswers_);
    }
    for (const QDBusMessage& answer : answers) {
        if (!QDBusConnection(connectionName_).send(answer)) {
            throw std::runtime_error("the notification server could not send a held answer");
        }
    }
}

void NotificationServer::RefuseWith(const QString& errorName)
{
    const std::lock_guard lock(mutex_);
    refusal_ = errorName;
}

bool NotificationServer::InvokeAction(uint id, const QString& key) const
{
    // Looks up the open connection by its name. True means that the signal was queued for sending,
    // not that a client received it.
    return QDBusConnection(connectionName_)
        .send(QDBusMessage::createSignal(kPath, kInterface, "ActionInvoked") << id << key);
}

bool NotificationServer::Close(uint id, uint reason) const
{
    return QDBusConnection(connectionName_)
        .send(QDBusMessage::createSignal(kPath, kInterface, "NotificationClosed") << id << reason);
}

}  // namespace velmora::test_support

#include "notification_server.moc"
