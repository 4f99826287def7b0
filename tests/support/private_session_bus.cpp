/*
 * Starts a dbus-daemon of the test's own and points DBUS_SESSION_BUS_ADDRESS at it for as long as
 * the object lives. The constructor fills a folder with service files and a configuration, starts
 * the daemon and waits for the address it prints. The destructor puts the variable back and then
 * stops the daemon.
 */
#include "tests/support/private_session_bus.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace velmora::test_support {
namespace {

// The benches' bus configuration, with the socket and the service folder filled in.
QByteArray BusConfiguration(const QString& socket, const QString& services)
{
    QFile file(VELMORA_SESSION_BUS_CONFIG);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " VELMORA_SESSION_BUS_CONFIG);
    }
    return file.readAll().replace("@SOCKET@", socket.toUtf8()).replace("@SERVICES@", services.toUtf8());
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(const std::vector<Service>& services)
    : previousAddress_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
{
    if (!folder_.isValid() || !QDir(folder_.path()).mkdir("services")) {
        throw std::runtime_error("no folder for the session bus");
    }
    // Each service gets a file that tells the daemon which command to start for a name. They are
    // written before the daemon starts, so they are there when it reads the folder.
    for (const Service& service : services) {
        QFile file(folder_.filePath(QString::fromStdString("services/" + service.name + ".service")));
        const QByteArray text =
            QByteArray::fromStdString("[D-BUS Service]\nName=" + service.name + "\nExec=" + service.commandLine + "\n");
        // The write is buffered, so an error such as a full disk may show only at the flush.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
            throw std::runtime_error("cannot write the service file of " + service.name);
        }
    }
    QFile configuration(folder_.filePath("bus.conf"));
    const QByteArray text = BusConfiguration(folder_.filePath("bus"), folder_.filePath("services"));
    if (!configuration.open(QIODevice::WriteOnly) || configuration.write(text) != text.size() ||
        !configuration.flush()) {
        throw std::runtime_error("cannot write the session bus's configuration");
    }
    configuration.close();
    // With --nofork the daemon stays the process that daemon_ started, so the destructor can stop
    // it. The address goes to standard output, where the loop below reads it.
    daemon_.start("dbus-daemon",
                  {"--config-file=" + configuration.fileName(), "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted(10000)) {
        throw std::runtime_error("dbus-daemon did not start");
    }
    // Output may arrive in pieces, so the loop goes on until a whole line is there; each wait
    // lasts up to ten seconds.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(10000)) {
            throw std::runtime_error("dbus-daemon gave no address");
        }
    }
    address_ = daemon_.readLine().trimmed().toStdString();
    // Set last, so that a constructor that throws leaves the variable as it was.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(address_));
}

PrivateSessionBus::~PrivateSessionBus()
{
    // qgetenv gives an empty array for a variable that is not set, so an empty value is put back
    // by removing the variable.
    if (previousAddress_.isEmpty()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
    }
    daemon_.terminate();
    // The daemon has five seconds to end on request before it is killed.
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

}  // namespace velmora::test_support
