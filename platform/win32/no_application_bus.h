#pragma once

#include "platform/application_activator.h"

namespace velmora {

// Windows starts no application over a bus: every file opens through the shell.
class NoApplicationBus : public ApplicationActivator {
public:
    bool Open(const std::string& desktopFileId, const std::string& uri) override
    {
        (void)desktopFileId;
        (void)uri;
        return false;
    }
};

}  // namespace velmora
