/*
 * Fits the picture along its longer side first, switches to the other side if that overruns the
 * area, then centres the result.
 */
#include "app/preview_geometry.h"

namespace velmora {

namespace {

// Conversions cut toward zero, as the placement rule asks.
int32_t Truncated(double value)
{
    return static_cast<int32_t>(value);
}

}  // namespace

PreviewRect PlacePreview(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth, int32_t areaHeight)
{
    PreviewRect rect{0, 0, areaWidth, areaHeight};
    if (pictureWidth > 0 && pictureHeight > 0) {
        const double aspect = static_cast<double>(pictureWidth) / static_cast<double>(pictureHeight);
        if (pictureWidth > pictureHeight) {
            rect.height = Truncated(areaWidth / aspect);
            // A 200 x 100 picture in a 300 x 100 area first gets height 150, so it becomes 200 x
            // 100 with left 50.
            if (rect.height > areaHeight) {
                rect.height = areaHeight;
                rect.width = Truncated(areaHeight * aspect);
            }
        } else {
            rect.width = Truncated(areaHeight * aspect);
            if (rect.width > areaWidth) {
                rect.width = areaWidth;
                rect.height = Truncated(areaWidth / aspect);
            }
        }
    }
    // Integer division puts an odd spare pixel on the right or bottom.
    rect.left = (areaWidth - rect.width) / 2;
    rect.top = (areaHeight - rect.height) / 2;
    return rect;
}

}  // namespace velmora
