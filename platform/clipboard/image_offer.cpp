#include "platform/clipboard/image_offer.h"

#include <algorithm>
#include <utility>

#include <QBuffer>
#include <QImageWriter>

namespace velmora {
namespace {

constexpr char kQtImage[] = "application/x-qt-image";
constexpr char kImagePrefix[] = "image/";

}  // namespace

ImageOffer::ImageOffer(QImage image) : image_(std::move(image)) {}

std::vector<std::string> ImageOffer::MimeTypes()
{
    std::vector<std::string> types{kQtImage};
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        types.push_back(kImagePrefix + format.toLower().toStdString());
    }
    // PNG is the best of them.
    const auto png = std::find(types.begin(), types.end(), "image/png");
    if (png != types.end()) {
        std::rotate(types.begin() + 1, png, png + 1);
    }
    return types;
}

QByteArray ImageOffer::Encoded(const std::string& mimeType)
{
    if (const auto known = encoded_.find(mimeType); known != encoded_.end()) {
        return known->second;
    }
    const std::vector<std::string> offered = MimeTypes();
    if (std::find(offered.begin(), offered.end(), mimeType) == offered.end()) {
        return {};
    }
    const QByteArray format = mimeType == kQtImage ? QByteArray("PNG")
                                                   : QByteArray::fromStdString(mimeType.substr(sizeof kImagePrefix - 1));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A writer that fails leaves nothing to paste: the other program, which
    // asked from its own event loop, reads no bytes and says so itself.
    if (!image_.save(&buffer, format.constData())) {
        return {};
    }
    encoded_[mimeType] = bytes;
    return bytes;
}

}  // namespace velmora
