#pragma once

#include "platform/classes_root.h"

namespace velmora {

// File associations of the XDG desktop: a class is a MIME type of the
// shared-mime-info database, found from the extension alone (never by reading
// a file), and its application is the desktop entry that the MIME
// applications lists make the type's default.
class XdgClassesRoot : public ClassesRoot {
public:
    std::string ClassName(const std::string& extension) const override;
    std::optional<ApplicationEntry> DefaultApplication(const std::string& className) const override;
};

}  // namespace velmora
