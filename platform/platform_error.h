#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A failed platform operation; what() is the text shown to the user.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velmora
