#include "platform/gnome/shell_extension_screen_capture.h"

namespace velmora {

ShellExtensionScreenCapture::ShellExtensionScreenCapture(ShellExtension& extension) : extension_(extension) {}

CaptureCapabilities ShellExtensionScreenCapture::Capabilities()
{
    return {};
}

ScreenRect ShellExtensionScreenCapture::ScreenArea()
{
    return extension_.ScreenArea();
}

std::optional<Screenshot> ShellExtensionScreenCapture::Capture(CaptureTarget target)
{
    std::optional<ShellExtension::Picture> picture = extension_.Capture(CaptureTargetName(target));
    if (!picture) {
        return std::nullopt;
    }
    // The shell leaves what lies off the screen transparent: black, once the
    // alpha is dropped from premultiplied pixels.
    pixels_ = picture->image.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    return Screenshot{picture->area,
                      ScreenImage{pixels_.constBits(), pixels_.width(), pixels_.height(),
                                  static_cast<int32_t>(pixels_.bytesPerLine())}};
}

}  // namespace velmora
