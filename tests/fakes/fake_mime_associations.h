#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/mime_associations.h"

namespace velmora::fakes {

// MIME types by extension in small letters, found regardless of case as the
// desktop finds them; a type without an entry in applications has none.
class FakeMimeAssociations : public MimeAssociations {
public:
    std::map<std::string, std::string> types;
    std::map<std::string, ApplicationEntry> applications;

    // A default application whose desktop entry holds only this Exec line.
    void SetCommand(const std::string& mimeType, const std::string& exec)
    {
        ApplicationEntry entry;
        entry.exec = exec;
        applications[mimeType] = entry;
    }

    std::string MimeTypeOf(const std::string& extension) const override
    {
        std::string key = extension;
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        const auto found = types.find(key);
        return found == types.end() ? std::string() : found->second;
    }

    std::optional<ApplicationEntry> DefaultApplicationFor(const std::string& mimeType) const override
    {
        const auto found = applications.find(mimeType);
        return found == applications.end() ? std::nullopt : std::optional<ApplicationEntry>(found->second);
    }
};

}  // namespace velmora::fakes
