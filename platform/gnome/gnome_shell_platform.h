#pragma once

#include <memory>
#include <optional>

#include "platform/gnome/extension_state.h"
#include "platform/platform.h"

namespace velmora {

class ShellExtension;

// GNOME Shell's services through the program's extension where the shell has
// it loaded; elsewhere the session's own back ends, with the way to make the
// extension work told in place of what they cannot capture.
class GnomeShellPlatform : public Platform {
public:
    explicit GnomeShellPlatform(std::unique_ptr<Platform> session);
    ~GnomeShellPlatform() override;
    GnomeShellPlatform(const GnomeShellPlatform&) = delete;
    GnomeShellPlatform& operator=(const GnomeShellPlatform&) = delete;

    ScreenCapture& Screen() override;
    WindowAttention& Attention() override;
    SystemSound& Sound() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;
    void MainWindowShown() override;

private:
    struct Parts;
    // Asked once, at the first need, which needs the Qt application.
    const ExtensionStatus& Status();
    Parts& ExtensionParts();

    std::unique_ptr<Platform> session_;
    std::optional<ExtensionStatus> status_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<ScreenCapture> advisedScreen_;
};

}  // namespace velmora
