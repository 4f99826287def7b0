#pragma once

#include <memory>
#include <optional>

#include "platform/platform.h"

namespace velmora {

class KGlobalAccelHotkeys;
class KWinScreenCapture;

// Where KWin is the compositor (org.kde.KWin on the session bus, asked once,
// at the first call of Screen() or Hotkeys()), its own services for the
// screen (KWinScreenCapture) and the hotkeys (KGlobalAccelHotkeys); the
// session's platform for the rest, and for everything elsewhere.
class KWinPlatform : public Platform {
public:
    explicit KWinPlatform(std::unique_ptr<Platform> session);
    ~KWinPlatform() override;
    KWinPlatform(const KWinPlatform&) = delete;
    KWinPlatform& operator=(const KWinPlatform&) = delete;

    ScreenCapture& Screen() override;
    WindowAttention& Attention() override;
    SystemSound& Sound() override;
    Clipboard& SystemClipboard() override;
    HotkeyService& Hotkeys() override;
    void MainWindowShown() override;

private:
    bool KWinRuns();

    std::unique_ptr<Platform> session_;
    std::optional<bool> kwinRuns_;
    std::unique_ptr<KWinScreenCapture> screen_;
    std::unique_ptr<KGlobalAccelHotkeys> hotkeys_;
};

}  // namespace velmora
