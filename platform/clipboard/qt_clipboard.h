#pragma once

#include "platform/clipboard.h"

namespace velmora {

// The application's clipboard (QGuiApplication::clipboard); needs a
// QGuiApplication. On X11 other programs read the image from this process, so
// it stays available while the program runs and its event loop turns.
class QtClipboard : public Clipboard {
public:
    void SetImage(const QImage& image) override;
};

}  // namespace velmora
