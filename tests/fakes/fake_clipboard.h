#pragma once

#include <QImage>

#include "platform/clipboard.h"

namespace velmora::fakes {

// Keeps the last image instead of offering it to other programs.
class FakeClipboard : public Clipboard {
public:
    void SetImage(const QImage& image) override
    {
        last = image;
        ++copies;
    }

    QImage last;
    int copies = 0;
};

}  // namespace velmora::fakes
