#pragma once

#include "platform/application_activator.h"

namespace velmora {

// org.freedesktop.Application on the session bus: the application's well-known
// name is its desktop file ID without ".desktop", its object path that name
// with "." as "/" and "-" as "_".
class QtDBusActivator : public ApplicationActivator {
public:
    bool Open(const std::string& desktopFileId, const std::string& uri) override;
};

// The bus name and object path of a desktop file ID; empty when the ID names none.
struct ApplicationBusAddress {
    std::string busName;
    std::string objectPath;
};
ApplicationBusAddress BusAddressOf(const std::string& desktopFileId);

}  // namespace velmora
