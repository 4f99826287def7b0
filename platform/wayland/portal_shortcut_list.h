#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace velmora {

// One entry of the GlobalShortcuts portal's a(sa{sv}) lists: a shortcut's id
// and its properties ("description", "preferred_trigger", "trigger_description").
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcutEntry>;

inline QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::PortalShortcutEntry)
Q_DECLARE_METATYPE(velmora::PortalShortcutList)
