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

// The system's file associations: which class a file-name extension belongs
// to, and which application opens files of a class.
class ClassesRoot {
public:
    virtual ~ClassesRoot() = default;

    // The class name registered for an extension (dot included, letters as
    // written, matched without regard to case); empty when none is registered.
    virtual std::string ClassName(const std::string& extension) const = 0;

    // The application that opens files of the class; nothing when there is none.
    virtual std::optional<ApplicationEntry> DefaultApplication(const std::string& className) const = 0;
};

}  // namespace velmora
