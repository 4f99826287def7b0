#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/classes_root.h"

namespace velmora::fakes {

// Associations by extension in small letters, as the registry finds them regardless of case.
class FakeClassesRoot : public ClassesRoot {
public:
    std::map<std::string, std::string> classes;
    std::map<std::string, std::string> commands;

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

    std::optional<std::string> OpenCommand(const std::string& className) const override
    {
        const auto found = commands.find(className);
        return found == commands.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

}  // namespace velmora::fakes
