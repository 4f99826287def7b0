#pragma once

#include <memory>
#include <optional>

#include "platform/platform_overlay.h"

namespace velmora {

class KGlobalAccelHotkeys;
class KWinScreenCapture;

// Where KWin is the compositor (org.kde.KWin on the session bus, asked once,
// at the first call of Screen() or Hotkeys()), its own services for the
// screen (KWinScreenCapture) and the hotkeys (KGlobalAccelHotkeys); the
// session's platform for the rest, and for everything elsewhere.
class KWinPlatform : public PlatformOverlay {
public:
    explicit KWinPlatform(std::unique_ptr<Platform> session);
    ~KWinPlatform() override;

    ScreenCapture& Screen() override;
    HotkeyService& Hotkeys() override;

private:
    bool KWinRuns();

    std::optional<bool> kwinRuns_;
    std::unique_ptr<KWinScreenCapture> screen_;
    std::unique_ptr<KGlobalAccelHotkeys> hotkeys_;
};

}  // namespace velmora
