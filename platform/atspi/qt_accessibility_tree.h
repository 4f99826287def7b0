#pragma once

#include <chrono>

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/atspi/accessibility_tree.h"

namespace velmora {

// One lookup's questions over a connection to the accessibility bus, all of
// them answered by the deadline or not at all: the caller's thread waits for
// each answer without running its event loop.
class QtAccessibilityTree : public AccessibilityTree {
public:
    QtAccessibilityTree(QDBusConnection connection, std::chrono::steady_clock::time_point deadline);

    std::vector<AccessibleApplication> Applications() override;
    std::vector<AccessibleObject> Children(const AccessibleObject& object) override;
    std::optional<AccessibleObject> ObjectAt(const AccessibleObject& object, ScreenPoint point) override;
    AccessibleShape ShapeOf(const AccessibleObject& object) override;

private:
    // The reply, an answer, by the deadline; throws AccessibilityUnanswered otherwise.
    QDBusMessage Call(const QDBusMessage& call);
    // Sends every call at once and waits for all their replies.
    std::vector<QDBusMessage> CallAll(const std::vector<QDBusMessage>& calls);

    QDBusConnection connection_;
    std::chrono::steady_clock::time_point deadline_;
};

// What is left until the deadline, in whole milliseconds (rounded up): a D-Bus call's timeout.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace velmora
