/*
 * Follows an extension to its class, the class to its open command, and takes the program out of
 * that command; a missing class or command ends the search.
 */
#include "launch/associated_exe.h"

#include "launch/exec_line.h"
#include "naming/next_file_name.h"

namespace velmora {

std::string GetAssociatedExe(const ClassesRoot& classesRoot, const std::string& path)
{
    const std::string className = classesRoot.ClassName(FileExtension(path));
    if (className.empty()) {
        return {};
    }
    const std::optional<std::string> command = classesRoot.OpenCommand(className);
    if (!command) {
        return {};
    }
    return ExecutableOfCommandLine(*command);
}

}  // namespace velmora
