#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

namespace velmora {

// A picture read for the preview.
class PreviewPicture {
public:
    virtual ~PreviewPicture() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The pixels to draw. A JPEG picture is decoded on the first call; when
    // that fails the call throws PlatformError once and later calls give a
    // null image.
    virtual const QImage& Pixels() = 0;
};

// Reads the file with the reader that the extension of its name chooses
// (jpg, jpeg, bmp, png, ico; compared in lower case). A JPEG file is read whole and
// only its header is parsed. Throws PlatformError: an extension without a
// reader, a file that cannot be opened (metafiles among them: there is no
// reader for them here), a BMP or PNG file that is not valid, a JPEG header the
// decoder refuses.
std::unique_ptr<PreviewPicture> ReadPreviewPicture(const std::string& path);

}  // namespace velmora
