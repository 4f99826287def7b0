/*
 * Encodes an image as PNG in memory and hands it to the GNOME Shell extension, reporting a failure
 * of either step as a clipboard error.
 */
#include "platform/gnome/shell_extension_clipboard.h"

#include <QBuffer>
#include <QByteArray>

#include "platform/platform_error.h"

namespace velmora {

ShellExtensionClipboard::ShellExtensionClipboard(ShellExtension& extension) : extension_(extension) {}

void ShellExtensionClipboard::SetImage(const QImage& image)
{
    QByteArray png;
    // A null image skips the encoding, and an empty array is sent.
    if (!image.isNull()) {
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            throw PlatformError("クリップボードを開くことができません");
        }
    }
    try {
        extension_.SetClipboard(png);
    } catch (const PlatformError& error) {
        throw PlatformError(std::string("クリップボードを開くことができません: ") + error.what());
    }
}

}  // namespace velmora
