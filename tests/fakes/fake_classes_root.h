#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/classes_root.h"

namespace velmora::fakes {

// Associations by extension in small letters, as the registry finds them
// regardless of case; a class without an entry in applications has none.
class FakeClassesRoot : public ClassesRoot {
public:
    std::map<std::string, std::string> classes;
    std::map<std::string, ApplicationEntry> applications;

    // An application whose desktop entry holds only this Exec line.
    void SetCommand(const std::string& className, const std::string& exec)
    {
        ApplicationEntry entry;
        entry.exec = exec;
        applications[className] = entry;
    }

    std::string ClassName(const std::string& extension) const override
    {
        std::string key = extension;
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        const auto found = classes.find(key);
        return found == classes.end() ? std::string() : found->second;
    }

    std::optional<ApplicationEntry> DefaultApplication(const std::string& className) const override
    {
        const auto found = applications.find(className);
        return found == applications.end() ? std::nullopt : std::optional<ApplicationEntry>(found->second);
    }
};

}  // namespace velmora::fakes
