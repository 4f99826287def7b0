#include "app/preview_image.h"

#include <QPainter>
#include <QTimer>

#include "app/preview_geometry.h"
#include "capture/preview_picture.h"
#include "platform/platform_error.h"

namespace velmora {

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {}

PreviewImage::~PreviewImage() = default;

void PreviewImage::LoadFromFile(const std::string& path)
{
    picture_ = ReadPreviewPicture(path);
    update();
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_) {
        return;
    }
    const QImage* pixels = nullptr;
    try {
        pixels = &picture_->Pixels();
    } catch (const PlatformError& error) {
        // Reported after the paint, so the box never opens inside one.
        QTimer::singleShot(0, this, [this, message = QString::fromStdString(error.what())] {
            emit pictureFailed(message);
        });
        return;
    }
    const PreviewRect place = PlacePreview(picture_->Width(), picture_->Height(), width(), height());
    if (pixels->isNull() || place.width <= 0 || place.height <= 0) {
        return;
    }
    // Without smooth transformation the picture is scaled by dropping or
    // repeating rows and columns, never by blending them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(place.left, place.top, place.width, place.height), *pixels);
}

}  // namespace velmora
