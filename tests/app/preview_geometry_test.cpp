#include <gtest/gtest.h>

#include "app/preview_geometry.h"

namespace velmora {
namespace {

struct Placement {
    int32_t pictureWidth;
    int32_t pictureHeight;
    PreviewRect expected;
};

TEST(PreviewGeometry, PlacesPicturesInA580x331Area)
{
    const Placement cases[] = {
        {1024, 768, {69, 0, 441, 331}},
        {1280, 1024, {83, 0, 413, 331}},
        {200, 400, {207, 0, 165, 331}},
        {300, 300, {124, 0, 331, 331}},
        {100, 50, {0, 20, 580, 290}},
        {580, 331, {0, 0, 580, 331}},
        {1, 1000, {290, 0, 0, 331}},
        // Flatter than the area: the full width, centred vertically.
        {2000, 100, {0, 151, 580, 29}},
        // Without width or height the picture gets the whole area.
        {0, 0, {0, 0, 580, 331}},
        {0, 50, {0, 0, 580, 331}},
    };
    for (const Placement& c : cases) {
        EXPECT_EQ(PlacePreview(c.pictureWidth, c.pictureHeight, 580, 331), c.expected)
            << c.pictureWidth << " x " << c.pictureHeight;
    }
}

TEST(PreviewGeometry, TallPictureInAFlatAreaIsNarrowedToFit)
{
    // w <= h gives the height first; a width over the area is cut back.
    EXPECT_EQ(PlacePreview(400, 400, 100, 300), (PreviewRect{0, 100, 100, 100}));
}

}  // namespace
}  // namespace velmora
