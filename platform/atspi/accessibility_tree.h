#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace velmora {

// An object on the accessibility bus: the connection that serves it, and its path there.
struct AccessibleObject {
    std::string connection;
    std::string path;
    bool operator==(const AccessibleObject&) const = default;
};

// An application on the bus, with the process behind its connection.
struct AccessibleApplication {
    AccessibleObject root;
    uint32_t processId = 0;
};

// Where an object is on the screen.
struct AccessibleShape {
    // AT-SPI's SHOWING state. Hidden objects still report a position, often
    // a made-up one (GTK's -2147483648, -2147483648).
    bool showing = false;
    // In screen coordinates; empty where the reported one does not fit them.
    ScreenRect extents;
};

// The accessibility bus gave no answer in time, or one that means nothing.
class AccessibilityUnanswered : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The questions one lookup asks over the accessibility bus (AT-SPI). Each
// throws AccessibilityUnanswered when no answer comes.
class AccessibilityTree {
public:
    virtual ~AccessibilityTree() = default;

    // The applications the bus's registry lists.
    virtual std::vector<AccessibleApplication> Applications() = 0;
    // An application's children are its top-level windows.
    virtual std::vector<AccessibleObject> Children(const AccessibleObject& object) = 0;
    // The descendant the object names at the point, nullopt for none: some
    // toolkits name the child there, others the deepest object.
    virtual std::optional<AccessibleObject> ObjectAt(const AccessibleObject& object, ScreenPoint point) = 0;
    virtual AccessibleShape ShapeOf(const AccessibleObject& object) = 0;
};

// The rectangle of AT-SPI's extents (x, y, width, height); empty when it
// does not fit screen coordinates or has no area.
ScreenRect ExtentsRect(int64_t x, int64_t y, int64_t width, int64_t height);

}  // namespace velmora
