#pragma once

#include <memory>

#include "platform/platform.h"

namespace velmora {

// The Wayland back ends, on a compositor connection of their own.
class WaylandPlatform : public Platform {
public:
    // Connects to the session's compositor; reads and marks the windows
    // through sway's IPC where $SWAYSOCK names it; copies through
    // data-control where the compositor offers it. Needs no Qt application. Throws
    // PlatformError when there is no compositor.
    static std::unique_ptr<WaylandPlatform> Open();
    ~WaylandPlatform() override;
    WaylandPlatform(const WaylandPlatform&) = delete;
    WaylandPlatform& operator=(const WaylandPlatform&) = delete;

    ScreenCapture& Screen() override;
    WindowAttention& Attention() override;
    SystemSound& Sound() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;
    void MainWindowShown() override;

private:
    struct Parts;
    explicit WaylandPlatform(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

}  // namespace velmora
