#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace velmora {

struct X11Options {
    // Empty: the display named by $DISPLAY.
    std::string displayName;
};

// The X11 back ends of the platform interfaces, on one connection of their own.
class X11Platform : public Platform {
public:
    // Needs no Qt application yet, so that a missing display can be reported
    // before the toolkit tries it. Throws PlatformError "cannot open display ...".
    static std::unique_ptr<X11Platform> Open(const X11Options& options = {});
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    ScreenCapture& Screen() override;
    WindowAttention& Attention() override;
    SystemSound& Sound() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;
    void MainWindowShown() override;

private:
    struct Parts;
    explicit X11Platform(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

}  // namespace velmora
