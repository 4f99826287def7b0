#include "launch/associated_application.h"

#include "naming/next_file_name.h"

namespace velmora {

std::optional<ApplicationEntry> GetAssociatedApplication(const ClassesRoot& classesRoot, const std::string& path)
{
    const std::string className = classesRoot.ClassName(FileExtension(path));
    if (className.empty()) {
        return std::nullopt;
    }
    return classesRoot.DefaultApplication(className);
}

}  // namespace velmora
