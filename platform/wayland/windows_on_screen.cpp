/*
 * Passes on another source's focused window, cut to what the picture shows of it.
 */
#include "platform/wayland/windows_on_screen.h"

#include <utility>

#include "platform/platform_error.h"

namespace velmora {

WindowsOnScreen::WindowsOnScreen(WaylandScreen& screen, std::unique_ptr<WindowInformation> windows)
    : screen_(screen), windows_(std::move(windows))
{
}

bool WindowsOnScreen::TellsFocusedWindow() const
{
    return windows_->TellsFocusedWindow();
}

std::optional<ScreenRect> WindowsOnScreen::FocusedWindow()
{
    const std::optional<ScreenRect> window = windows_->FocusedWindow();
    if (!window) {
        return std::nullopt;
    }
    const std::optional<ScreenRect> shown = screen_.OnOutputs(*window);
    // Thrown rather than returned as nullopt, which would tell the caller that no window has the
    // focus.
    if (!shown) {
        throw PlatformError("アクティブウィンドウが画面の外にあるため、キャプチャできません");
    }
    return shown;
}

}  // namespace velmora
