#pragma once

#include <optional>

#include <QDBusConnection>

#include "platform/kwin/kwin_screenshots.h"
#include "platform/kwin/kwin_windows.h"
#include "platform/screen_capture.h"

namespace velmora {

// Captures where KWin is the compositor, through KWin's own screenshots: the
// whole workspace, and a window as the screen shows its frame (the part of
// it on the outputs, with what lies over it and without its shadow), found
// by a script KWin runs. Rectangles are told in the picture's pixels. Needs
// the Qt application.
class KWinScreenCapture : public ScreenCapture {
public:
    // The layout's rectangle comes from the session's own screen.
    KWinScreenCapture(ScreenCapture& layout, QDBusConnection bus);

    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

private:
    std::optional<Screenshot> CaptureWindow(CaptureTarget target);

    ScreenCapture& layout_;
    KWinScreenshots screenshots_;
    KWinWindows windows_;
};

}  // namespace velmora
