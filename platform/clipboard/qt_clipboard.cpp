#include "platform/clipboard/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/platform_error.h"

namespace velmora {

void QtClipboard::SetImage(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull()) {
        clipboard->clear();
        return;
    }
    // The image is encoded only when a program asks for one of its formats.
    auto* data = new QMimeData;
    data->setImageData(image);
    clipboard->setMimeData(data);
    // The clipboard hands back our own data only while the window system
    // really made us its owner; Qt merely warns when it did not.
    if (clipboard->mimeData() != data) {
        throw PlatformError("クリップボードを開くことができません");
    }
}

}  // namespace velmora
