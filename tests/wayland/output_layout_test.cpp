/*
 * Checks the geometry that places several outputs in one picture, from tables of cases with the
 * answers worked out by hand. The functions are tested in the order a capture could use them: the
 * bounding rectangle of the output places, the scale of one output, the size of the picture that
 * holds them all, and the mapping of a rectangle into that picture. The last test cuts a window to
 * what the outputs cover. No state is shared between the tests, and each case carries a text that
 * names it when it fails.
 */
#include "platform/wayland/output_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// These are wl_output transform values. The odd ones include a quarter turn, so width and height
// trade places for them.
constexpr int32_t kNormal = 0;
constexpr int32_t k90 = 1;
constexpr int32_t k180 = 2;
constexpr int32_t kFlipped270 = 7;

// Left, top, right, bottom: comparable, and printed as numbers.
std::array<int32_t, 4> Edges(const ScreenRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(OutputLayoutTest, HoldsEveryOutputWhereverTheLaterOnesLie)
{
    struct Case {
        const char* what;
        std::vector<ScreenRect> places;
        ScreenRect expected;
    };
    // Right and bottom are exclusive: an output that starts at x 1920 touches this one without
    // overlapping it.
    constexpr ScreenRect kFirst{0, 0, 1920, 1080};
    // A place without area must not stretch the result. If {0, 0, 0, 0} counted, the layout of the
    // case with {100, 50, 300, 250} would start at 0, 0 instead of 100, 50.
    const Case cases[] = {
        {"one output", {kFirst}, kFirst},
        {"the second to the right, less tall", {kFirst, {1920, 0, 3200, 1024}}, {0, 0, 3200, 1080}},
        {"the second to the left", {kFirst, {-1280, 0, 0, 1024}}, {-1280, 0, 1920, 1080}},
        {"the second above", {kFirst, {0, -1024, 1280, 0}}, {0, -1024, 1920, 1080}},
        {"the second at the top left, the first away from the origin",
         {{1280, 1024, 3200, 2104}, {0, 0, 1280, 1024}}, {0, 0, 3200, 2104}},
        {"the second inside the first", {kFirst, {100, 100, 500, 400}}, kFirst},
        {"a place without area, first", {{0, 0, 0, 0}, {100, 50, 300, 250}}, {100, 50, 300, 250}},
        {"a place without area, later", {{100, 50, 300, 250}, {-50, -50, -50, 0}}, {100, 50, 300, 250}},
        {"no output", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edges(LayoutOf(c.places)), Edges(c.expected)) << c.what;
    }
}

TEST(OutputLayoutTest, AnOutputsScaleIsItsModeTurnedUprightAcrossItsPlace)
{
    struct Case {
        const char* what;
        ScreenRect place;
        int32_t modeWidth;
        int32_t modeHeight;
        int32_t transform;
        double expected;
    };
    // The mode is given before turning. For 540 by 960 units, 1920x1080 becomes 1080x1920 and 1080
    // / 540 gives 2; unturned, 1920 / 540 would give about 3.56. With no mode or no place there is
    // nothing to divide, and the scale is 1.
    const Case cases[] = {
        {"scale 1", {0, 0, 1920, 1080}, 1920, 1080, kNormal, 1},
        {"scale 2", {0, 0, 1920, 1080}, 3840, 2160, kNormal, 2},
        {"scale 1.5", {0, 0, 1280, 720}, 1920, 1080, kNormal, 1.5},
        {"upside down: not turned sideways", {0, 0, 960, 540}, 1920, 1080, k180, 2},
        {"turned a quarter", {0, 0, 1080, 1920}, 1920, 1080, k90, 1},
        {"turned a quarter and mirrored, scale 2", {0, 0, 540, 960}, 1920, 1080, kFlipped270, 2},
        {"no mode yet", {0, 0, 1920, 1080}, 0, 0, kNormal, 1},
        {"no place yet", {0, 0, 0, 0}, 1920, 1080, kNormal, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(OutputScale(c.place, c.modeWidth, c.modeHeight, c.transform), c.expected) << c.what;
    }
}

TEST(OutputLayoutTest, ThePictureIsAtTheGreatestScaleRoundedDown)
{
    struct Case {
        const char* what;
        std::vector<ScaledPlace> outputs;
        double scale;
        int32_t width;
        int32_t height;
    };
    // The size is the layout's extent times the greatest scale: 1280 by 480 units at scale 2 make
    // 2560 by 960 pixels, in whichever order the outputs come.
    const Case cases[] = {
        {"scale 1", {{{0, 0, 1280, 800}, 1}, {{1280, 160, 1920, 640}, 1}}, 1, 1920, 800},
        {"scale 2 beside scale 1", {{{0, 0, 640, 400}, 2}, {{640, 0, 1280, 480}, 1}}, 2, 2560, 960},
        {"scale 1 beside scale 2", {{{0, 0, 640, 480}, 1}, {{640, 0, 1280, 400}, 2}}, 2, 2560, 960},
        {"scale 1.5 beside scale 1", {{{0, 0, 1280, 720}, 1.5}, {{1280, 160, 1920, 640}, 1}}, 1.5, 2880, 1080},
        {"scale 1.5 of an odd size: 1281 units, 1921.5 pixels", {{{0, 0, 1281, 721}, 1.5}}, 1.5, 1921, 1081},
        // 1280 pixels across 853 units: the product falls a hair short of 1280.
        {"a scale that is no simple fraction", {{{0, 0, 853, 533}, 1280.0 / 853}}, 1280.0 / 853, 1280, 799},
        {"an output without area does not set the scale", {{{0, 0, 640, 480}, 1}, {{0, 0, 0, 0}, 3}}, 1, 640, 480},
        {"no output", {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const LayoutPicture picture = LayoutPictureOf(c.outputs);
        EXPECT_DOUBLE_EQ(picture.scale, c.scale) << c.what;
        EXPECT_EQ(picture.width, c.width) << c.what;
        EXPECT_EQ(picture.height, c.height) << c.what;
    }
}

TEST(OutputLayoutTest, ARectangleInThePictureHasItsEdgesOnTheNearestPixelsAndStaysInside)
{
    struct Case {
        const char* what;
        LayoutPicture picture;
        ScreenRect rect;
        ScreenRect expected;
    };
    // Edges are taken relative to the layout's top left, scaled, rounded, then clamped. At 1.5,
    // top 3 becomes 4.5 and so 5, where rounding halves to even would give 4. At 2, bottom 120
    // becomes 240 and is cut to 200.
    const Case cases[] = {
        {"scale 1, the layout at the origin", {{0, 0, 100, 100}, 1, 100, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"scale 2, counted from the layout's top left", {{-100, -50, 100, 50}, 2, 400, 200}, {-90, -40, 0, 0},
         {20, 20, 200, 100}},
        {"scale 1.5, halves rounded up", {{0, 0, 100, 100}, 1.5, 150, 150}, {1, 3, 4, 6}, {2, 5, 6, 9}},
        {"cut to the picture", {{0, 0, 100, 100}, 2, 200, 200}, {-10, 90, 50, 120}, {0, 180, 100, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edges(InPicture(c.picture, c.rect)), Edges(c.expected)) << c.what;
    }
}

TEST(OutputLayoutTest, OnlyThePartOfAWindowOnTheOutputsCounts)
{
    struct Case {
        const char* what;
        ScreenRect window;
        std::optional<ScreenRect> expected;
    };
    // A wide output and a smaller one to its right, lower, leaving a corner above it that no output covers.
    const std::vector<ScreenRect> places = {{0, 0, 1280, 800}, {1280, 160, 1920, 640}};
    // Cutting to the layout's bounding rectangle would not do: the window wholly in the corner
    // lies inside 0, 0, 1920, 800, yet no output shows it. A window on both outputs yields one
    // rectangle around its visible parts.
    const Case cases[] = {
        {"wholly on an output", {100, 100, 500, 400}, ScreenRect{100, 100, 500, 400}},
        {"across both outputs", {1200, 200, 1400, 300}, ScreenRect{1200, 200, 1400, 300}},
        {"hanging off the left and the top", {-100, -50, 200, 100}, ScreenRect{0, 0, 200, 100}},
        {"partly in the corner no output covers", {1200, 0, 1400, 100}, ScreenRect{1200, 0, 1280, 100}},
        {"reaching down from the corner onto the smaller output", {1300, 100, 1400, 200},
         ScreenRect{1300, 160, 1400, 200}},
        {"wholly in the corner", {1300, 0, 1400, 100}, std::nullopt},
        {"beyond every output", {5000, 5000, 5600, 5400}, std::nullopt},
        {"touching an output's edge only", {-200, 0, 0, 100}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ScreenRect> part = PartOnOutputs(c.window, places);
        // Fatal, unlike the checks in the other loops, because the comparison below dereferences
        // the expected value whenever a part was returned.
        ASSERT_EQ(part.has_value(), c.expected.has_value()) << c.what;
        if (part) {
            EXPECT_EQ(Edges(*part), Edges(*c.expected)) << c.what;
        }
    }
}

}  // namespace
}  // namespace velmora
