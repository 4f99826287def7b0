#pragma once

#include <optional>
#include <string>

namespace velmora {

// The system's file associations: which class a file-name extension belongs
// to, and how files of a class are opened.
class ClassesRoot {
public:
    virtual ~ClassesRoot() = default;

    // The class name registered for an extension (dot included, letters as
    // written, matched without regard to case); empty when none is registered.
    virtual std::string ClassName(const std::string& extension) const = 0;

    // The command line that opens files of the class, exactly as stored;
    // nothing when the class has no open command.
    virtual std::optional<std::string> OpenCommand(const std::string& className) const = 0;
};

}  // namespace velmora
