#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

namespace velmora::test_support {

class NotificationServerObject;

// A notification server (org.freedesktop.Notifications) of the test's own on
// a session bus: it records each notification it is asked to show, answers
// with the capabilities it is given, and plays the user choosing a button or
// the notification going; it can keep its answers back, as a server that has
// hung does. It runs on a thread of its own, so that a caller in the test's
// process that blocks until it answers is answered.
class NotificationServer {
public:
    struct Notification {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        // The id it was given.
        uint id = 0;
    };

    // Owns the name on the bus at the address; ids start at 1.
    NotificationServer(const std::string& busAddress, const QStringList& capabilities);
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Those it was asked to show, answered or not.
    std::vector<Notification> Notifications() const;
    // How often it was asked for its capabilities.
    int CapabilityAsks() const;
    // Not empty: every Notify is answered with this D-Bus error.
    void RefuseWith(const QString& errorName);
    // From now on each Notify waits for its answer until ReleaseNotifyAnswers,
    // for ever without it (the caller's deadline passes).
    void HoldNotifyAnswers();
    // Sends the answers held back, and answers each Notify at once again.
    void ReleaseNotifyAnswers();

    // The signals a server sends when the user chooses a button, and when a notification goes.
    bool InvokeAction(uint id, const QString& key) const;
    bool Close(uint id, uint reason) const;

private:
    friend class NotificationServerObject;

    QString connectionName_;
    QThread thread_;
    std::unique_ptr<NotificationServerObject> object_;
    mutable std::mutex mutex_;
    QStringList capabilities_;
    QString refusal_;
    std::vector<Notification> notifications_;
    int capabilityAsks_ = 0;
    bool holding_ = false;
    std::vector<QDBusMessage> heldAnswers_;
};

}  // namespace velmora::test_support
