#pragma once

#include <string>

namespace velmora {

// Applications that the session bus starts on demand (DBusActivatable=true):
// they are asked to open files through org.freedesktop.Application.
class ApplicationActivator {
public:
    virtual ~ApplicationActivator() = default;

    // Asks the application of the desktop file ID to open the URI; true once
    // it has accepted. Returns within a few seconds even when nobody answers.
    virtual bool Open(const std::string& desktopFileId, const std::string& uri) = 0;
};

}  // namespace velmora
