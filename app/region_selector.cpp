#include "app/region_selector.h"

#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <qpa/qplatformscreen.h>

#include "app/region_window.h"
#include "capture/capture_bitmap.h"
#include "capture/clipboard_image.h"

namespace velmora {
namespace {

// The frozen picture for drawing: the screen's own rows where their words are
// Qt's, a converted copy where the visual lays its channels out otherwise.
QImage FrozenPicture(const ScreenImage& pixels)
{
    if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0) {
        return {};
    }
    if (pixels.redMask == 0x00FF0000 && pixels.greenMask == 0x0000FF00 && pixels.blueMask == 0x000000FF) {
        return {pixels.pixels, pixels.width, pixels.height, pixels.bytesPerLine, QImage::Format_RGB32};
    }
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(ColourDepth::Bits24);
    bitmap.SetWidth(pixels.width);
    bitmap.SetHeight(pixels.height);
    bitmap.CopyFromScreen(pixels);
    return ClipboardImage(bitmap);
}

// Each screen in the window system's own coordinates (those of the toolkit's
// platform: the X11 root's pixels, the Wayland layout's units) and its
// windows' logical size.
std::vector<SelectionScreen> SelectionScreens(const QList<QScreen*>& screens)
{
    std::vector<SelectionScreen> places;
    for (const QScreen* screen : screens) {
        const QRect native = screen->handle()->geometry();
        places.push_back({{native.left(), native.top(), native.left() + native.width(), native.top() + native.height()},
                          screen->geometry().width(), screen->geometry().height()});
    }
    return places;
}

// Hands the application's key presses to the selection. The keyboard grab
// brings every key to the program, but the toolkit gives each to the window
// it last saw focused, which may still be the main window where the window
// manager or the compositor kept the focus there.
class SelectionKeys : public QObject {
public:
    explicit SelectionKeys(RegionSelector& selector) : selector_(selector) {}

    bool eventFilter(QObject*, QEvent* event) override { return selector_.FilterKey(*event); }

private:
    RegionSelector& selector_;
};

}  // namespace

RegionSelector::RegionSelector() : keyFilter_(std::make_unique<SelectionKeys>(*this)) {}
RegionSelector::~RegionSelector() = default;

std::optional<ScreenRect> RegionSelector::Select(const Screenshot& whole)
{
    picture_ = FrozenPicture(whole.pixels);
    const QList<QScreen*> screens = QGuiApplication::screens();
    screens_.emplace(SelectionScreens(screens), picture_.width(), picture_.height());
    drag_.emplace(picture_.width(), picture_.height());
    chosen_.reset();
    // The magnifier starts where the pointer is, as far as the toolkit knows.
    const QPoint pointer = QCursor::pos();
    for (qsizetype index = 0; index < screens.size(); ++index) {
        if (screens[index]->geometry().contains(pointer)) {
            drag_->PointerAt(screens_->ToPicture(static_cast<size_t>(index), pointer.x() - screens[index]->geometry().x(),
                                                 pointer.y() - screens[index]->geometry().y()));
        }
    }
    for (qsizetype index = 0; index < screens.size(); ++index) {
        windows_.push_back(std::make_unique<RegionWindow>(*this, static_cast<size_t>(index), *screens[index]));
    }
    for (const std::unique_ptr<RegionWindow>& window : windows_) {
        window->Show();
    }
    QCoreApplication::instance()->installEventFilter(keyFilter_.get());
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(keyFilter_.get());
    windows_.clear();
    picture_ = QImage();
    return std::exchange(chosen_, std::nullopt);
}

void RegionSelector::Cancel()
{
    Finish(std::nullopt);
}

void RegionSelector::Finish(std::optional<ScreenRect> chosen)
{
    if (loop_ == nullptr) {
        return;
    }
    chosen_ = chosen;
    loop_->quit();
}

void RegionSelector::PointerMoved(size_t screen, QPointF position)
{
    drag_->PointerAt(screens_->ToPicture(screen, position.x(), position.y()));
    RepaintWindows();
}

void RegionSelector::Pressed(size_t screen, QPointF position)
{
    drag_->PointerAt(screens_->ToPicture(screen, position.x(), position.y()));
    drag_->Press();
    RepaintWindows();
}

void RegionSelector::Released(size_t screen, QPointF position)
{
    if (!drag_->Dragging()) {
        return;
    }
    drag_->PointerAt(screens_->ToPicture(screen, position.x(), position.y()));
    if (const std::optional<ScreenRect> chosen = drag_->Release()) {
        Finish(chosen);
    }
    RepaintWindows();
}

bool RegionSelector::FilterKey(QEvent& event)
{
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    KeyPressed(static_cast<const QKeyEvent&>(event).key());
    return true;
}

void RegionSelector::KeyPressed(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        Finish(std::nullopt);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const ScreenRect selection = drag_->Selection(); selection.Width() > 0 && selection.Height() > 0) {
            Finish(selection);
        }
        return;
    case Qt::Key_Left:
        drag_->Nudge(-1, 0);
        break;
    case Qt::Key_Right:
        drag_->Nudge(1, 0);
        break;
    case Qt::Key_Up:
        drag_->Nudge(0, -1);
        break;
    case Qt::Key_Down:
        drag_->Nudge(0, 1);
        break;
    default:
        return;
    }
    RepaintWindows();
}

void RegionSelector::RepaintWindows()
{
    for (const std::unique_ptr<RegionWindow>& window : windows_) {
        window->update();
    }
}

}  // namespace velmora
