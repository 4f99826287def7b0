#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// sway's IPC (the i3 framing: "i3-ipc", payload length, message type) on the
// socket at a path, one connection per request.
class SwayIpc {
public:
    static constexpr uint32_t kRunCommand = 0;
    static constexpr uint32_t kGetTree = 4;

    explicit SwayIpc(std::string socketPath);

    // The reply's payload (JSON). Throws PlatformError when sway cannot be
    // reached or answers out of form.
    std::string Request(uint32_t type, const std::string& payload = {}) const;

private:
    std::string socketPath_;
};

}  // namespace velmora
