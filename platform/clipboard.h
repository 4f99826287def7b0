#pragma once

#include <QImage>

namespace velmora {

// The system clipboard, as the capture fills it.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces whatever the clipboard held with the image, offered to other
    // programs as a picture they can paste (PNG and BMP among others). A null
    // image leaves the clipboard empty. Throws PlatformError
    // "クリップボードを開くことができません" when the program cannot take the clipboard.
    virtual void SetImage(const QImage& image) = 0;
};

}  // namespace velmora
