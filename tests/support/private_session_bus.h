#pragma once

#include <string>

#include <QProcess>

namespace velmora::test_support {

// A session bus of the test's own, from dbus-daemon; while it lives, this
// process and every program it starts use it.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    QProcess daemon_;
    std::string address_;
    QByteArray previousAddress_;
};

}  // namespace velmora::test_support
