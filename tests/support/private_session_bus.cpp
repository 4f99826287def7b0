#include "tests/support/private_session_bus.h"

#include <stdexcept>

namespace velmora::test_support {

PrivateSessionBus::PrivateSessionBus() : previousAddress_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
{
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted(10000)) {
        throw std::runtime_error("dbus-daemon did not start");
    }
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(10000)) {
            throw std::runtime_error("dbus-daemon gave no address");
        }
    }
    address_ = daemon_.readLine().trimmed().toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(address_));
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (previousAddress_.isEmpty()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

}  // namespace velmora::test_support
