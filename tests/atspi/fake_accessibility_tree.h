#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/atspi/accessibility_tree.h"

namespace velmora::test_support {

// An accessibility bus's tree held in memory: objects by path, each with its
// shape and children. It names objects at a point as a toolkit does, the
// child there (GTK) or the deepest object (Qt), hidden ones included, as the
// toolkits do for an object whose extents still hold the point.
class FakeAccessibilityTree : public AccessibilityTree {
public:
    enum class Naming { Child, Deepest };

    explicit FakeAccessibilityTree(Naming naming) : naming_(naming) {}

    // An application of the process, on a connection of its own.
    AccessibleObject AddApplication(uint32_t processId)
    {
        const AccessibleObject root{":1." + std::to_string(applications_.size() + 10), "/root"};
        applications_.push_back({root, processId});
        objects_[Key(root)] = {};
        return root;
    }
    AccessibleObject Add(const AccessibleObject& parent, const std::string& name, const ScreenRect& extents,
                         bool showing = true)
    {
        const AccessibleObject object{parent.connection, parent.path + "/" + name};
        objects_[Key(parent)].children.push_back(object);
        objects_[Key(object)] = {{showing, extents}, {}, std::nullopt};
        return object;
    }
    // Every question about the object goes unanswered, as when its application hangs.
    void Silence(const AccessibleObject& object) { silent_.insert(Key(object)); }
    // The object names this one at any point.
    void NameAlways(const AccessibleObject& object, const AccessibleObject& named)
    {
        objects_[Key(object)].namedAlways = named;
    }

    std::vector<AccessibleApplication> Applications() override { return applications_; }
    std::vector<AccessibleObject> Children(const AccessibleObject& object) override
    {
        return Answer(object).children;
    }
    std::optional<AccessibleObject> ObjectAt(const AccessibleObject& object, ScreenPoint point) override
    {
        if (const auto& always = Answer(object).namedAlways) {
            return always;
        }
        std::optional<AccessibleObject> found = ChildAt(object, point);
        while (naming_ == Naming::Deepest && found) {
            const std::optional<AccessibleObject> deeper = ChildAt(*found, point);
            if (!deeper) {
                break;
            }
            found = deeper;
        }
        return found;
    }
    AccessibleShape ShapeOf(const AccessibleObject& object) override { return Answer(object).shape; }

private:
    struct Object {
        AccessibleShape shape;
        std::vector<AccessibleObject> children;
        std::optional<AccessibleObject> namedAlways;
    };

    static std::string Key(const AccessibleObject& object) { return object.connection + object.path; }
    const Object& Answer(const AccessibleObject& object) const
    {
        if (silent_.contains(Key(object))) {
            throw AccessibilityUnanswered("no answer in time");
        }
        return objects_.at(Key(object));
    }
    std::optional<AccessibleObject> ChildAt(const AccessibleObject& object, ScreenPoint point) const
    {
        for (const AccessibleObject& child : Answer(object).children) {
            if (Contains(objects_.at(Key(child)).shape.extents, point)) {
                return child;
            }
        }
        return std::nullopt;
    }

    Naming naming_;
    std::vector<AccessibleApplication> applications_;
    std::map<std::string, Object> objects_;
    std::set<std::string> silent_;
};

}  // namespace velmora::test_support
