#pragma once

#include <memory>
#include <utility>

#include "platform/platform.h"

namespace velmora {

// A desktop's own services laid over the session's back end: every service
// comes from the session's platform unless the overlay replaces it.
class PlatformOverlay : public Platform {
public:
    explicit PlatformOverlay(std::unique_ptr<Platform> session) : session_(std::move(session)) {}
    PlatformOverlay(const PlatformOverlay&) = delete;
    PlatformOverlay& operator=(const PlatformOverlay&) = delete;

    ScreenCapture& Screen() override { return session_->Screen(); }
    WindowAttention& Attention() override { return session_->Attention(); }
    SystemSound& Sound() override { return session_->Sound(); }
    Clipboard& SystemClipboard() override { return session_->SystemClipboard(); }
    HotkeyService& Hotkeys() override { return session_->Hotkeys(); }
    void MainWindowShown() override { session_->MainWindowShown(); }

protected:
    Platform& Session() { return *session_; }

private:
    std::unique_ptr<Platform> session_;
};

}  // namespace velmora
