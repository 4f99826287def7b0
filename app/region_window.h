#pragma once

#include <cstddef>

#include <QWidget>

class QScreen;

namespace velmora {

class RegionSelector;

// One screen's window of the region's selection: it covers the screen with
// the screen's part of the frozen picture, dims what lies outside the
// rectangle, shows the magnifier where the dragged corner is on this screen,
// and hands its pointer and keys to the selector.
class RegionWindow : public QWidget {
public:
    RegionWindow(RegionSelector& selector, size_t screenIndex, QScreen& screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PaintMagnifier(QPainter& painter);

    RegionSelector& selector_;
    size_t screenIndex_;
    bool keyboardTaken_ = false;
};

}  // namespace velmora
