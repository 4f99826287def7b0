#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace velmora {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// Whether the session's portal offers `interface` (it answers for its version).
bool PortalOffers(QDBusConnection bus, const QString& interface);

// How a portal answered a call that it answers through a Request object.
struct PortalAnswer {
    bool answered = false;
    QString error;  // why there is no answer
    uint code = 0;  // 0 granted, 1 cancelled by the user, 2 otherwise ended
    QVariantMap results;
};

// Sends `call` with `options` (and a handle_token of its own) appended as the
// last argument, then waits, handling events, for the Request's Response signal
// until `answerTimeoutMilliseconds` have passed.
PortalAnswer CallThroughPortalRequest(QDBusConnection bus, QDBusMessage call, QVariantMap options,
                                      int answerTimeoutMilliseconds);

}  // namespace velmora
