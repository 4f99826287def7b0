#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/screen_capture.h"

namespace velmora {

// One screen as the selection sees it: its place in the window system's own
// coordinates (the X11 root's pixels; the Wayland compositor's layout units),
// and the size of a window covering it in that window's logical pixels.
struct SelectionScreen {
    ScreenRect native;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
};

// A rectangle in a window's logical pixels.
struct WindowRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const WindowRect&) const = default;
};

// Where each screen lies in the frozen whole-screen picture, which holds the
// box around every screen at one scale (the X11 root at one picture pixel to
// the root pixel; the Wayland layout at its sharpest output's scale), so that
// a screen of a low pixel ratio beside one of a high ratio maps onto the
// picture's pixels all the same.
class FrozenScreens {
public:
    FrozenScreens(std::vector<SelectionScreen> screens, int32_t pictureWidth, int32_t pictureHeight);

    size_t Count() const { return screens_.size(); }
    int32_t PictureWidth() const { return pictureWidth_; }
    int32_t PictureHeight() const { return pictureHeight_; }
    // The part of the picture that the screen shows.
    ScreenRect PictureRect(size_t screen) const;
    // The picture's pixel edge nearest to a point of the screen's window, in
    // its logical pixels; the point may lie beyond the window (a drag goes on
    // past its edge onto the next screen). Clamped to the picture.
    ScreenPoint ToPicture(size_t screen, double x, double y) const;
    // A rectangle of the picture's pixels in the screen's window.
    WindowRect ToWindow(size_t screen, const ScreenRect& picture) const;
    // The screen whose part of the picture holds the pixel right and below
    // the edge; none where no screen lies (a corner of the box).
    std::optional<size_t> ScreenShowing(ScreenPoint edge) const;

private:
    // Picture pixels per native unit.
    double ScaleX() const;
    double ScaleY() const;

    std::vector<SelectionScreen> screens_;
    ScreenRect box_;
    int32_t pictureWidth_;
    int32_t pictureHeight_;
};

// A rectangle dragged on the picture, corner to corner along its pixels'
// edges. The pointer's place is the corner that moves; the arrow keys move it
// by one pixel of the picture (finer than the pointer where a screen has more
// than one pixel to its logical pixel). The press anchors the other corner.
class RegionDrag {
public:
    RegionDrag(int32_t pictureWidth, int32_t pictureHeight);

    // The pointer is seen at this edge: it becomes the moving corner unless
    // it is where the pointer was last seen (a press without a move keeps
    // what the arrow keys did).
    void PointerAt(ScreenPoint edge);
    void Nudge(int32_t dx, int32_t dy);
    void Press();
    // The drag ends; the rectangle, where it has area.
    std::optional<ScreenRect> Release();

    bool Dragging() const { return dragging_; }
    ScreenPoint Corner() const { return corner_; }
    // Between the anchor and the moving corner while dragging; empty otherwise.
    ScreenRect Selection() const;

private:
    ScreenPoint Clamped(ScreenPoint point) const;

    int32_t width_;
    int32_t height_;
    std::optional<ScreenPoint> seen_;
    ScreenPoint corner_;
    ScreenPoint anchor_;
    bool dragging_ = false;
};

// The frozen whole-screen shot cut to a rectangle of its picture's pixels:
// a view of the same pixels, its area moved by the shot's own.
Screenshot CropOf(const Screenshot& whole, const ScreenRect& picture);

}  // namespace velmora
