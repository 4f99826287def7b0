#pragma once

#include <QImage>

#include "platform/clipboard.h"
#include "platform/platform_error.h"

namespace velmora::fakes {

// Keeps the last image instead of offering it to other programs; while held
// by another program, refuses it as the system clipboard would.
class FakeClipboard : public Clipboard {
public:
    void SetImage(const QImage& image) override
    {
        if (heldElsewhere) {
            throw PlatformError("クリップボードを開くことができません");
        }
        last = image;
        ++copies;
    }

    QImage last;
    int copies = 0;
    bool heldElsewhere = false;
};

}  // namespace velmora::fakes
