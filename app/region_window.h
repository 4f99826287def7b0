#pragma once

#include <cstddef>

#include <QRasterWindow>

class QScreen;

namespace velmora {

class RegionSelector;

// One screen's window of the region's selection: it covers the screen with
// the screen's part of the frozen picture, dims what lies outside the
// rectangle, shows the magnifier where the dragged corner is on this screen,
// and hands its pointer to the selector. A window of the toolkit's
// own rather than a widget: its pointer positions keep their fractions of a
// logical pixel, so that at two pixels to the logical pixel the drag reaches
// every pixel of the picture.
class RegionWindow : public QRasterWindow {
public:
    RegionWindow(RegionSelector& selector, size_t screenIndex, QScreen& screen);

    // Covers the screen: on X11 past the window manager, on Wayland as the
    // compositor puts a full-screen window on its output.
    void Show();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintMagnifier(QPainter& painter);
    void TakeKeyboard();

    RegionSelector& selector_;
    size_t screenIndex_;
    // An X11 window past the window manager, which takes the keyboard by a grab.
    bool x11_;
    bool keyboardAsked_ = false;
};

}  // namespace velmora
