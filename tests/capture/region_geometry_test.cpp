#include "capture/region_geometry.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Two screens side by side as X11 tells them: the root's pixels, the left one
// at two pixels to the logical pixel (its window 960 logical pixels wide), the
// right one, lower, at one.
FrozenScreens RootScreens()
{
    return FrozenScreens({{{0, 0, 1920, 1080}, 960, 540}, {{1920, 200, 3200, 1000}, 1280, 800}}, 3200, 1080);
}

// The same on Wayland: the layout in logical units, the picture at the
// sharpest output's scale (2), so the right output's pixels are doubled.
FrozenScreens LayoutScreens()
{
    return FrozenScreens({{{0, 0, 960, 540}, 960, 540}, {{960, 100, 1600, 500}, 640, 400}}, 3200, 1080);
}

TEST(FrozenScreens, EachScreenShowsItsPartOfThePictureAndPointsMapOntoItsPixels)
{
    struct Case {
        const char* what;
        FrozenScreens screens;
    };
    for (const Case& c : {Case{"X11", RootScreens()}, Case{"Wayland", LayoutScreens()}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.screens.PictureRect(0), (ScreenRect{0, 0, 1920, 1080}));
        EXPECT_EQ(c.screens.PictureRect(1), (ScreenRect{1920, 200, 3200, 1000}));
        // The left screen's window: a logical pixel is two of the picture's.
        EXPECT_EQ(c.screens.ToPicture(0, 100, 50).x, 200);
        EXPECT_EQ(c.screens.ToPicture(0, 100, 50).y, 100);
        EXPECT_EQ(c.screens.ToPicture(0, 100.5, 50.25).x, 201) << "a fractional position keeps its pixel";
        EXPECT_EQ(c.screens.ToWindow(0, {200, 100, 210, 120}), (WindowRect{100, 50, 5, 10}));
    }
    // The right screen's window at its own ratio of 1.
    EXPECT_EQ(RootScreens().ToPicture(1, 10, 10).x, 1930);
    EXPECT_EQ(RootScreens().ToWindow(1, {1920, 200, 1930, 210}), (WindowRect{0, 0, 10, 10}));
}

TEST(FrozenScreens, WaylandScalesALowerRatioScreenUpToThePicture)
{
    const FrozenScreens screens = LayoutScreens();
    // One logical pixel of the right output is two of the picture's.
    EXPECT_EQ(screens.ToPicture(1, 10, 10).x, 1940);
    EXPECT_EQ(screens.ToPicture(1, 10, 10).y, 220);
    EXPECT_EQ(screens.ToWindow(1, {1940, 220, 1960, 240}), (WindowRect{10, 10, 10, 10}));
}

TEST(FrozenScreens, ADragPastAWindowsEdgeGoesOnOntoTheNextScreenAndStopsAtThePicturesEdge)
{
    const FrozenScreens screens = RootScreens();
    // Pressed on the left screen, the pointer goes on 100 root pixels into the
    // right one: the left window, which keeps the pointer, tells it 50 of its
    // logical pixels past its edge.
    EXPECT_EQ(screens.ToPicture(0, 1010, 300).x, 2020);
    EXPECT_EQ(screens.ScreenShowing({2020, 600}), 1u);
    EXPECT_EQ(screens.ScreenShowing({2020, 100}), std::nullopt) << "above the lower screen lies no screen";
    // Far beyond every screen: clamped to the picture's edges.
    EXPECT_EQ(screens.ToPicture(1, 5000, -300).x, 3200);
    EXPECT_EQ(screens.ToPicture(1, 5000, -300).y, 0);
}

TEST(RegionDrag, TheRectangleRunsFromThePressToThePointerWhicheverWayItGoes)
{
    RegionDrag drag(100, 80);
    EXPECT_EQ(drag.Selection(), ScreenRect{});
    drag.PointerAt({60, 50});
    drag.Press();
    drag.PointerAt({20, 70});
    EXPECT_EQ(drag.Selection(), (ScreenRect{20, 50, 60, 70}));
    drag.PointerAt({500, -5});
    EXPECT_EQ(drag.Selection(), (ScreenRect{60, 0, 100, 50})) << "clamped to the picture";
    EXPECT_EQ(drag.Release(), (ScreenRect{60, 0, 100, 50}));
    EXPECT_FALSE(drag.Dragging());
}

TEST(RegionDrag, AClickWithoutAreaChoosesNothing)
{
    RegionDrag drag(100, 80);
    drag.PointerAt({30, 30});
    drag.Press();
    EXPECT_EQ(drag.Release(), std::nullopt);
    drag.Press();
    drag.PointerAt({30, 40});
    EXPECT_EQ(drag.Release(), std::nullopt) << "a line has no area";
}

TEST(RegionDrag, ArrowsMoveTheCornerByOnePixelWhichAStillPointerKeeps)
{
    RegionDrag drag(100, 80);
    drag.PointerAt({10, 10});
    drag.Nudge(-1, 0);
    drag.Nudge(0, -1);
    // The press comes where the pointer was last seen: the nudged corner stays.
    drag.PointerAt({10, 10});
    drag.Press();
    EXPECT_EQ(drag.Corner().x, 9);
    drag.PointerAt({40, 30});
    drag.Nudge(1, 0);
    drag.Nudge(1, 1);
    EXPECT_EQ(drag.Selection(), (ScreenRect{9, 9, 42, 31}));
    for (int step = 0; step < 200; ++step) {
        drag.Nudge(1, 1);
    }
    EXPECT_EQ(drag.Selection(), (ScreenRect{9, 9, 100, 80})) << "no further than the picture's edge";
    // The pointer moving again takes over from the arrows.
    drag.PointerAt({20, 20});
    EXPECT_EQ(drag.Selection(), (ScreenRect{9, 9, 20, 20}));
}

TEST(CropOf, TheCutIsAViewOfTheWholePicturesPixelsAtTheirOwnResolution)
{
    // A 6 x 4 picture, each pixel its index, with rows padded to 8 words.
    std::vector<uint32_t> words(8 * 4, 0xDEAD);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 6; ++x) {
            words[y * 8 + x] = y * 6 + x;
        }
    }
    ScreenImage pixels;
    pixels.pixels = reinterpret_cast<const uint8_t*>(words.data());
    pixels.width = 6;
    pixels.height = 4;
    pixels.bytesPerLine = 8 * 4;
    const Screenshot whole{{100, 50, 106, 54}, pixels};

    const Screenshot cut = CropOf(whole, {2, 1, 5, 3});
    EXPECT_EQ(cut.area, (ScreenRect{102, 51, 105, 53}));
    ASSERT_EQ(cut.pixels.width, 3);
    ASSERT_EQ(cut.pixels.height, 2);
    EXPECT_EQ(cut.pixels.bytesPerLine, 32);
    const auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(cut.pixels.pixels + y * cut.pixels.bytesPerLine)[x];
    };
    EXPECT_EQ(at(0, 0), 8u);
    EXPECT_EQ(at(2, 1), 16u);

    const Screenshot beyond = CropOf(whole, {4, 2, 9, 9});
    EXPECT_EQ(beyond.area, (ScreenRect{104, 52, 106, 54})) << "cut to the picture";
    EXPECT_EQ(beyond.pixels.width, 2);
}

}  // namespace
}  // namespace velmora
