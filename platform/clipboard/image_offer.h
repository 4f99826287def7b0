#pragma once

#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace velmora {

// An image on the clipboard as Qt offers one to other programs on X11: as
// "application/x-qt-image" and as "image/" with the name of each format Qt's
// image writers know, PNG first. Each type is encoded only when a program
// asks for it, then kept for the next paste.
class ImageOffer {
public:
    explicit ImageOffer(QImage image);

    static std::vector<std::string> MimeTypes();
    // The image in the type's format (PNG for application/x-qt-image); empty
    // for a type it is not offered as.
    QByteArray Encoded(const std::string& mimeType);

private:
    QImage image_;
    std::map<std::string, QByteArray> encoded_;
};

}  // namespace velmora
