#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QDBusConnection>
#include <QImage>
#include <QVariantList>
#include <QVariantMap>

#include "platform/geometry.h"
#include "platform/screen_image.h"

namespace velmora {

// The picture KWin writes to the pipe, as its reply describes it.
struct RawPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    QImage::Format format = QImage::Format_Invalid;

    size_t Size() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

// The picture a reply of ScreenShot2 describes. Throws PlatformError when it
// describes none that can be read here.
RawPicture RawPictureOf(const QVariantMap& results);

// The picture's pixels as the screen's 32-bit words: its own bytes where
// they are such words already, else converted into `converted`, whose
// pixels the image then shows. Throws PlatformError.
ScreenImage ScreenPixelsOf(const RawPicture& picture, const uint8_t* bytes, QImage& converted);

// KWin's own screenshots (org.kde.KWin.ScreenShot2), which KWin takes only
// for a program that an installed desktop entry allows them: the entry's
// Exec names the program's absolute path, and its
// X-KDE-DBUS-Restricted-Interfaces lists the interface. Each picture is what
// the screen shows, at the physical resolution of its outputs, and comes
// within kAnswerMilliseconds. Needs the Qt application.
class KWinScreenshots {
public:
    static constexpr int kAnswerMilliseconds = 2000;

    explicit KWinScreenshots(QDBusConnection bus);

    // The whole workspace, at the greatest scale of its outputs. The pixels
    // stay valid until the next picture. Throws PlatformError.
    ScreenImage Workspace();
    // The rectangle of the layout, at the greatest scale of the outputs it
    // lies on. Throws PlatformError.
    ScreenImage Area(const ScreenRect& area);

private:
    ScreenImage Take(const QString& method, QVariantList arguments);

    QDBusConnection bus_;
    std::vector<uint8_t> raw_;
    QImage converted_;
};

}  // namespace velmora
