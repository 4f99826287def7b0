#pragma once

#include <optional>

#include <QImage>

#include "platform/gnome/shell_extension.h"
#include "platform/screen_capture.h"

namespace velmora {

// Every target as GNOME Shell itself pictures it, through the program's
// extension: the whole stage, and a window's visible frame (no invisible
// border, no shadow) as the screen shows it, windows over it included.
class ShellExtensionScreenCapture : public ScreenCapture {
public:
    explicit ShellExtensionScreenCapture(ShellExtension& extension);

    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

private:
    ShellExtension& extension_;
    // The last capture's pixels, which its Screenshot shows.
    QImage pixels_;
};

}  // namespace velmora
