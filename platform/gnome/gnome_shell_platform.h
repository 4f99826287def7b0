#pragma once

#include <memory>
#include <optional>

#include "platform/gnome/extension_state.h"
#include "platform/platform_overlay.h"

namespace velmora {

class ShellExtension;

// GNOME Shell's services through the program's extension where the shell has
// it loaded; elsewhere the session's own back ends, with the way to make the
// extension work told in place of what they cannot capture.
class GnomeShellPlatform : public PlatformOverlay {
public:
    explicit GnomeShellPlatform(std::unique_ptr<Platform> session);
    ~GnomeShellPlatform() override;

    ScreenCapture& Screen() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;

private:
    struct Parts;
    // Asked once, at the first need, which needs the Qt application.
    const ExtensionStatus& Status();
    Parts& ExtensionParts();

    std::optional<ExtensionStatus> status_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<ScreenCapture> advisedScreen_;
};

}  // namespace velmora
