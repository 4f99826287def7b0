#include "platform/dbus/bus_exit_order.h"

#include <QDBusError>
#include <QMetaType>

namespace velmora {

void MakeTheTypeRegistryOutliveTheBusThread()
{
    // The first type registered makes the registry.
    qRegisterMetaType<QDBusError>();
}

}  // namespace velmora
