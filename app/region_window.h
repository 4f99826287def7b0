#pragma once

#include <cstddef>

#include <QRasterWindow>

class QScreen;

namespace velmora {

class RegionSelector;

// One screen's window of the region's selection: it covers the screen with
// the screen's part of the frozen picture, dims what lies outside the
// rectangle, shows the magnifier where the dragged corner is on this screen,
// and hands its pointer and keys to the selector. A window of the toolkit's
// own rather than a widget: its pointer positions keep their fractions of a
// logical pixel, so that at two pixels to the logical pixel the drag reaches
// every pixel of the picture.
class RegionWindow : public QRasterWindow {
public:
    RegionWindow(RegionSelector& selector, size_t screenIndex, QScreen& screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintMagnifier(QPainter& painter);

    RegionSelector& selector_;
    size_t screenIndex_;
    bool keyboardTaken_ = false;
};

}  // namespace velmora
