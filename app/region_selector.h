#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPointF>

#include "capture/region_geometry.h"
#include "capture/region_selection.h"

class QEvent;
class QEventLoop;

namespace velmora {

class RegionWindow;

// The region's selection as the user sees it: the frozen picture over every
// screen, one full-screen window each at the screen's own pixel ratio, and a
// rectangle dragged across them in the picture's pixels. Esc cancels; the
// release of the drag or Enter accepts; the arrow keys move the dragged
// corner by one pixel; a magnifier shows the pixels at that corner.
class RegionSelector : public RegionSelection {
public:
    RegionSelector();
    ~RegionSelector() override;
    RegionSelector(const RegionSelector&) = delete;
    RegionSelector& operator=(const RegionSelector&) = delete;

    std::optional<ScreenRect> Select(const Screenshot& whole) override;
    // Every key the program is sent while the selection is shown, whichever
    // of its windows the toolkit hands it to; true for one it took.
    bool FilterKey(QEvent& event);
    // Ends a selection in progress as cancelled (the session is ending).
    void Cancel();

    // For the windows: what they show, and their input.
    const QImage& Picture() const { return picture_; }
    const FrozenScreens& Screens() const { return *screens_; }
    const RegionDrag& Drag() const { return *drag_; }
    void PointerMoved(size_t screen, QPointF position);
    void Pressed(size_t screen, QPointF position);
    void Released(size_t screen, QPointF position);

private:
    void KeyPressed(int key);
    void Finish(std::optional<ScreenRect> chosen);
    void RepaintWindows();

    QImage picture_;
    std::optional<FrozenScreens> screens_;
    std::optional<RegionDrag> drag_;
    std::vector<std::unique_ptr<RegionWindow>> windows_;
    std::unique_ptr<QObject> keyFilter_;
    QEventLoop* loop_ = nullptr;
    std::optional<ScreenRect> chosen_;
};

}  // namespace velmora
