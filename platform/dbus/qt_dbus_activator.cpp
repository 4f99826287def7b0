/*
 * Asks an application to open a URI through a blocking D-Bus call and reduces the outcome to true
 * or false. Open takes the destination from BusAddressOf and sends nothing when that address is
 * empty or the session bus is not connected.
 */
#include "platform/dbus/qt_dbus_activator.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace velmora {

namespace {

// Long enough for the bus to start the application, short enough not to hang the window.
constexpr int kCallTimeoutMilliseconds = 10000;

}  // namespace

ApplicationBusAddress BusAddressOf(const std::string& desktopFileId)
{
    const std::string suffix = ".desktop";
    // The "<=" also turns away an ID that is just ".desktop", which would leave an empty bus name.
    if (desktopFileId.size() <= suffix.size() ||
        desktopFileId.compare(desktopFileId.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return {};
    }
    ApplicationBusAddress address;
    address.busName = desktopFileId.substr(0, desktopFileId.size() - suffix.size());
    address.objectPath = "/";
    for (const char c : address.busName) {
        // For "org.example.My-App.desktop" the bus name keeps its hyphen, while the path grows
        // from "/" to "/org/example/My_App", since D-Bus allows no hyphen in a path.
        address.objectPath += c == '.' ? '/' : c == '-' ? '_' : c;
    }
    return address;
}

bool QtDBusActivator::Open(const std::string& desktopFileId, const std::string& uri)
{
    const ApplicationBusAddress address = BusAddressOf(desktopFileId);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (address.busName.empty() || !bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(address.busName),
                                                       QString::fromStdString(address.objectPath),
                                                       "org.freedesktop.Application", "Open");
    call << QStringList{QString::fromStdString(uri)} << QVariantMap{};
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace velmora
