#pragma once

#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

namespace velmora::test_support {

// A session bus of the test's own, from dbus-daemon, that can start none of
// the machine's services (the benches' configuration,
// tests/support/bench/session-bus.conf); while it lives, this process and
// every program it starts use it.
class PrivateSessionBus {
public:
    // A service of the test's own that the bus starts when a call names it.
    struct Service {
        std::string name;
        std::string commandLine;
    };

    explicit PrivateSessionBus(const std::vector<Service>& services = {});
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    std::string address_;
    QByteArray previousAddress_;
};

}  // namespace velmora::test_support
