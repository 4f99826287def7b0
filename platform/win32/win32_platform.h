/*
 * Gives access to the Windows back ends through references that stay valid only as long as the
 * platform object lives.
 */
#pragma once

#include <memory>

#include "platform/platform.h"

namespace velmora {

// The Windows back ends of the platform interfaces.
class Win32Platform : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    ScreenCapture& Screen() override;
    WindowAttention& Attention() override;
    SystemSound& Sound() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;

private:
    // Left incomplete here, which keeps the back ends' headers away from the includers.
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace velmora
