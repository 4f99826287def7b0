#pragma once

#include <QImage>

#include "capture/capture_bitmap.h"
#include "platform/clipboard.h"

namespace velmora {

// The capture as an image of its own depth, top row first: 24 bits as 8-bit
// channels, 16 bits as 5-6-5 words, 8 and 4 bits as indices into the capture's
// colour table. An empty bitmap gives a null image.
QImage ClipboardImage(const CaptureBitmap& bitmap);

// Puts the capture on the clipboard in place of what it held; an empty bitmap
// leaves the clipboard empty. Throws PlatformError.
void CopyToClipboard(const CaptureBitmap& bitmap, Clipboard& clipboard);

}  // namespace velmora
