#include "app/region_window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include "app/region_selector.h"

namespace velmora {
namespace {

// The magnifier: this many of the picture's pixels across, each this many logical pixels wide.
constexpr int kMagnifiedPixels = 15;
constexpr int kMagnification = 8;
constexpr int kMagnifierSide = kMagnifiedPixels * kMagnification;
// Between two tries at the keyboard grab while another client holds the keyboard.
constexpr int kGrabRetryMilliseconds = 20;
// Between the pointer and the magnifier, and the line of text under it.
constexpr int kMagnifierOffset = 20;
constexpr int kCaptionHeight = 16;

QRectF ToQt(const WindowRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// The pixel right of and below a corner, within the picture.
ScreenPoint PixelAt(ScreenPoint corner, const FrozenScreens& screens)
{
    return {std::clamp(corner.x, 0, std::max(screens.PictureWidth() - 1, 0)),
            std::clamp(corner.y, 0, std::max(screens.PictureHeight() - 1, 0))};
}

}  // namespace

RegionWindow::RegionWindow(RegionSelector& selector, size_t screenIndex, QScreen& screen)
    : selector_(selector), screenIndex_(screenIndex), x11_(QGuiApplication::platformName() == "xcb")
{
    setObjectName("frmRegion");
    setTitle("範囲の選択");
    setCursor(Qt::CrossCursor);
    // On X11 the window passes the window manager by, so that it lies over
    // every window and panel exactly on its screen.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             (x11_ ? Qt::BypassWindowManagerHint : Qt::WindowFlags()));
    setScreen(&screen);
    setGeometry(screen.geometry());
}

void RegionWindow::Show()
{
    if (x11_) {
        show();
    } else {
        showFullScreen();
    }
}

void RegionWindow::TakeKeyboard()
{
    // A window past the window manager gets no focus from it: the grab brings
    // it the keys. Another client may hold the keyboard for a moment (a
    // window manager, a menu): the grab is tried again until it holds, as
    // without it Esc could not end the selection. A Wayland compositor gives
    // the keyboard to the full-screen window it activates.
    if (x11_ && !setKeyboardGrabEnabled(true)) {
        QTimer::singleShot(kGrabRetryMilliseconds, this, &RegionWindow::TakeKeyboard);
    }
}

void RegionWindow::paintEvent(QPaintEvent*)
{
    // The first paint finds the window on the screen, where it can take the
    // keyboard: the first screen's window takes it for all of them.
    if (screenIndex_ == 0 && !keyboardAsked_) {
        keyboardAsked_ = true;
        requestActivate();
        TakeKeyboard();
    }
    const FrozenScreens& screens = selector_.Screens();
    const ScreenRect part = screens.PictureRect(screenIndex_);
    QPainter painter(this);
    painter.drawImage(ToQt(screens.ToWindow(screenIndex_, part)), selector_.Picture(),
                      QRectF(part.left, part.top, part.Width(), part.Height()));

    const ScreenRect selection = selector_.Drag().Selection();
    if (selection.Width() > 0 && selection.Height() > 0) {
        const QRectF chosen = ToQt(screens.ToWindow(screenIndex_, selection));
        QPainterPath outside;
        outside.addRect(QRectF(0, 0, width(), height()));
        outside.addRect(chosen);
        painter.fillPath(outside, QColor(0, 0, 0, 110));
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(chosen);
    }
    PaintMagnifier(painter);
}

void RegionWindow::PaintMagnifier(QPainter& painter)
{
    const FrozenScreens& screens = selector_.Screens();
    const RegionDrag& drag = selector_.Drag();
    const ScreenPoint pixel = PixelAt(drag.Corner(), screens);
    if (screens.ScreenShowing(pixel) != screenIndex_) {
        return;
    }
    const WindowRect corner = screens.ToWindow(screenIndex_, {drag.Corner().x, drag.Corner().y, 0, 0});
    const int height = kMagnifierSide + kCaptionHeight;
    // Below and right of the pointer, or where the screen's edge leaves no room, on its other side.
    double left = corner.left + kMagnifierOffset;
    double top = corner.top + kMagnifierOffset;
    if (left + kMagnifierSide > width()) {
        left = corner.left - kMagnifierOffset - kMagnifierSide;
    }
    if (top + height > this->height()) {
        top = corner.top - kMagnifierOffset - height;
    }
    const QRectF lens(left, top, kMagnifierSide, kMagnifierSide);
    const int half = kMagnifiedPixels / 2;
    // Pixels beyond the picture's edge show black.
    const QImage around = selector_.Picture().copy(pixel.x - half, pixel.y - half, kMagnifiedPixels, kMagnifiedPixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(lens, Qt::black);
    painter.drawImage(lens, around);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(lens);
    const QRectF centre(left + half * kMagnification, top + half * kMagnification, kMagnification, kMagnification);
    painter.setPen(QPen(Qt::red, 0));
    painter.drawRect(centre);

    const ScreenRect selection = drag.Selection();
    const QString caption = drag.Dragging()
                                ? QString("%1 × %2").arg(selection.Width()).arg(selection.Height())
                                : QString("%1, %2").arg(drag.Corner().x).arg(drag.Corner().y);
    const QRectF captionRect(left, top + kMagnifierSide, kMagnifierSide, kCaptionHeight);
    painter.fillRect(captionRect, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}

void RegionWindow::mouseMoveEvent(QMouseEvent* event)
{
    selector_.PointerMoved(screenIndex_, event->position());
}

void RegionWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selector_.Pressed(screenIndex_, event->position());
    }
}

void RegionWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selector_.Released(screenIndex_, event->position());
    }
}

bool RegionWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // Closed by the desktop (a close key of the compositor's): the selection ends as cancelled.
        event->ignore();
        selector_.Cancel();
        return true;
    }
    return QRasterWindow::event(event);
}

}  // namespace velmora
