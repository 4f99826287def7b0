#pragma once

#include <chrono>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace velmora {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// How long a request may wait for the portal's answer: a little longer than
// GNOME's permission dialog stays open (about 25 s) before it gives up, after
// which its portal never answers.
inline constexpr std::chrono::milliseconds kPortalAnswerTime{30000};

// How long a plain method call of the portal's (or its store's) may take.
inline constexpr int kPortalCallMilliseconds = 10000;

// Where the session's portal stands for one of its interfaces, as the bus
// tells at once: no answer waits for a portal to start.
enum class PortalPresence {
    Offered,   // running, and it offers the interface
    Lacking,   // running without it, or there is no portal on this bus
    Starting,  // not running, but the bus can start it: it is being started
};

// Asks the bus whether the portal runs and, if it does, whether it offers
// `interface`. A portal the bus can start is started in the background.
PortalPresence PortalPresenceOf(QDBusConnection bus, const QString& interface);

// How a portal answered a call that it answers through a Request object.
struct PortalAnswer {
    bool answered = false;
    bool timedOut = false;  // the call went through, the answer never came
    QString error;          // why there is no answer
    uint code = 0;  // 0 granted, 1 cancelled, 2 otherwise ended
    QVariantMap results;
};

// Sends `call` with `options` (and a handle_token of its own) appended as the
// last argument, then waits, handling events, for the Request's Response signal;
// gives up once `answerTime` has passed since the call.
PortalAnswer CallThroughPortalRequest(QDBusConnection bus, QDBusMessage call, QVariantMap options,
                                      std::chrono::milliseconds answerTime);

}  // namespace velmora
