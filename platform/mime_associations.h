#pragma once

#include <optional>
#include <string>

namespace velmora {

// The desktop entry of an application, as far as starting it on a file needs it.
struct ApplicationEntry {
    std::string id;             // the desktop file ID, "org.example.Viewer.desktop"; empty when it has none
    std::string exec;           // the Exec value with the key file's string escapes undone; empty when missing
    std::string name;           // Name, translated for the user's language
    std::string icon;           // Icon; empty when missing
    std::string location;       // the desktop file's path; empty when unknown
    std::string workingFolder;  // Path; empty when missing
    bool terminal = false;
    bool dbusActivatable = false;
};

// The desktop's MIME associations: which MIME type a file-name extension
// stands for, and which application opens files of a type.
class MimeAssociations {
public:
    virtual ~MimeAssociations() = default;

    // The MIME type of file names ending in the extension (dot included,
    // letters as written, matched without regard to case); empty when none is known.
    virtual std::string MimeTypeOf(const std::string& extension) const = 0;

    // The type's default application; nothing when there is none.
    virtual std::optional<ApplicationEntry> DefaultApplicationFor(const std::string& mimeType) const = 0;
};

}  // namespace velmora
