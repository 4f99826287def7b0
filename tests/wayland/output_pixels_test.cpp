#include "platform/wayland/output_pixels.h"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr uint32_t kXrgb8888 = 1;
constexpr uint32_t kXbgr8888 = 0x34324258;
constexpr uint32_t kAbgr8888 = 0x34324241;
constexpr uint32_t kUntouched = 0xEEEEEE;

enum Transform : int32_t { kNormal, k90, k180, k270, kFlipped, kFlipped90, kFlipped180, kFlipped270 };

// A picture whose pixel at (x, y) is 0xYYXX, or one colour throughout; rows
// a word longer than needed.
struct Picture {
    std::vector<uint32_t> words;
    OutputPicture picture;

    Picture(int32_t width, int32_t height, uint32_t format = kXrgb8888, int32_t transform = kNormal,
            bool upsideDown = false, std::optional<uint32_t> colour = std::nullopt)
        : words(static_cast<size_t>((width + 1) * height))
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                words[static_cast<size_t>(y * (width + 1) + x)] = colour.value_or(static_cast<uint32_t>(y << 8 | x));
            }
        }
        picture = {reinterpret_cast<const uint8_t*>(words.data()), format, width, height,
                   static_cast<int32_t>((width + 1) * sizeof(uint32_t)), upsideDown, transform};
    }
};

LayoutPicture Unscaled(const ScreenRect& layout)
{
    return {layout, 1, layout.Width(), layout.Height()};
}

// The layout picture's colours, without the unused top byte.
std::vector<uint32_t> Placed(const OutputPicture& picture, const ScreenRect& place, const LayoutPicture& layout,
                             bool overlapsAnother = false)
{
    std::vector<uint32_t> words(static_cast<size_t>(layout.width * layout.height), kUntouched);
    PlaceOutputPicture(picture, place, layout, overlapsAnother, words);
    for (uint32_t& word : words) {
        word &= 0xFFFFFF;
    }
    return words;
}

TEST(OutputPixelsTest, ThePictureLandsAtItsPlaceAndNothingElseChanges)
{
    const Picture picture(2, 2);
    // A layout starting left of and above the origin, the output at 1, 0.
    EXPECT_EQ(Placed(picture.picture, {1, 0, 3, 2}, Unscaled({-1, -1, 3, 2})),
              (std::vector<uint32_t>{kUntouched, kUntouched, kUntouched, kUntouched,  //
                                     kUntouched, kUntouched, 0x0000, 0x0001,          //
                                     kUntouched, kUntouched, 0x0100, 0x0101}));
}

TEST(OutputPixelsTest, EveryTransformIsUndoneAsWellAsTheOrderAndTheFlip)
{
    struct Case {
        const char* what;
        Picture picture;
        ScreenRect place;
        std::vector<uint32_t> expected;
    };
    // The output's own picture is 3 wide and 2 high:
    //   0x000 0x001 0x002
    //   0x100 0x101 0x102
    // Turned clockwise by the transform's angle, then mirrored left to right
    // for the flipped ones, it is upright.
    constexpr ScreenRect kWide{0, 0, 3, 2};
    constexpr ScreenRect kTall{0, 0, 2, 3};
    const Case cases[] = {
        {"normal", Picture(3, 2), kWide, {0x000, 0x001, 0x002, 0x100, 0x101, 0x102}},
        {"90", Picture(3, 2, kXrgb8888, k90), kTall, {0x100, 0x000, 0x101, 0x001, 0x102, 0x002}},
        {"180", Picture(3, 2, kXrgb8888, k180), kWide, {0x102, 0x101, 0x100, 0x002, 0x001, 0x000}},
        {"270", Picture(3, 2, kXrgb8888, k270), kTall, {0x002, 0x102, 0x001, 0x101, 0x000, 0x100}},
        {"flipped", Picture(3, 2, kXrgb8888, kFlipped), kWide, {0x002, 0x001, 0x000, 0x102, 0x101, 0x100}},
        {"flipped-90", Picture(3, 2, kXrgb8888, kFlipped90), kTall, {0x000, 0x100, 0x001, 0x101, 0x002, 0x102}},
        {"flipped-180", Picture(3, 2, kXrgb8888, kFlipped180), kWide, {0x100, 0x101, 0x102, 0x000, 0x001, 0x002}},
        {"flipped-270", Picture(3, 2, kXrgb8888, kFlipped270), kTall, {0x102, 0x002, 0x101, 0x001, 0x100, 0x000}},
        {"rows bottom up", Picture(3, 2, kXrgb8888, kNormal, true), kWide, {0x100, 0x101, 0x102, 0x000, 0x001, 0x002}},
        // The rows are put right side up first, then the picture is turned.
        {"rows bottom up, 90", Picture(3, 2, kXrgb8888, k90, true), kTall, {0x000, 0x100, 0x001, 0x101, 0x002, 0x102}},
        {"red and blue swapped", Picture(3, 2, kXbgr8888), kWide,
         {0x000000, 0x010000, 0x020000, 0x000100, 0x010100, 0x020100}},
        {"red and blue swapped, with alpha", Picture(3, 2, kAbgr8888), kWide,
         {0x000000, 0x010000, 0x020000, 0x000100, 0x010100, 0x020100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Placed(c.picture.picture, c.place, Unscaled(c.place)), c.expected) << c.what;
    }
}

TEST(OutputPixelsTest, AnOutputAtTheLayoutsScaleKeepsEveryPixel)
{
    // A scale-2 output, 2 by 2 units of the layout, in a picture at scale 2.
    const Picture picture(4, 4);
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            expected.push_back(y << 8 | x);
        }
    }
    EXPECT_EQ(Placed(picture.picture, {0, 0, 2, 2}, {{0, 0, 2, 2}, 2, 4, 4}), expected);
}

TEST(OutputPixelsTest, ALowerScaleOutputIsScaledUpWithinItsPlace)
{
    // A scale-1 output of one colour, 2 by 2 units at 1, 0, in a picture at
    // scale 2: its 4 by 4 pixels start 2 pixels in. Its edges blend with
    // nothing beyond it, a quarter at the sides, as bilinear filtering does.
    constexpr uint32_t c = 0xC0C0C0;
    constexpr uint32_t e = 0x909090;
    constexpr uint32_t k = 0x6C6C6C;
    constexpr uint32_t u = kUntouched;
    const Picture picture(2, 2, kXrgb8888, kNormal, false, c);
    EXPECT_EQ(Placed(picture.picture, {1, 0, 3, 2}, {{0, 0, 3, 2}, 2, 6, 4}),
              (std::vector<uint32_t>{u, u, k, e, e, k,  //
                                     u, u, e, c, c, e,  //
                                     u, u, e, c, c, e,  //
                                     u, u, k, e, e, k}));
}

TEST(OutputPixelsTest, AFractionalScaleMayPutAnOutputsEdgesInsidePixels)
{
    struct Case {
        const char* what;
        Picture picture;
        ScreenRect place;
        LayoutPicture layout;
        ScreenRect area;
        bool wholePixels;
    };
    const Case cases[] = {
        {"scale 1.5 output at scale 1.5", Picture(3, 3), {0, 0, 2, 2}, {{0, 0, 4, 2}, 1.5, 6, 3}, {0, 0, 3, 3}, true},
        {"scale 1 output at scale 1.5, at an even place", Picture(2, 2), {2, 0, 4, 2}, {{0, 0, 4, 2}, 1.5, 6, 3},
         {3, 0, 6, 3}, true},
        {"scale 1 output at scale 1.5, at an odd place", Picture(2, 2), {1, 0, 3, 2}, {{0, 0, 4, 2}, 1.5, 6, 3},
         {1, 0, 5, 3}, false},
        {"turned a quarter, at scale 2", Picture(4, 2, kXrgb8888, k270), {1, 1, 2, 3}, {{0, 0, 2, 3}, 2, 4, 6},
         {2, 2, 4, 6}, true},
    };
    for (const Case& c : cases) {
        const OutputPlacement placement = PlacementOf(c.picture.picture, c.place, c.layout);
        EXPECT_EQ(placement.area.left, c.area.left) << c.what;
        EXPECT_EQ(placement.area.top, c.area.top) << c.what;
        EXPECT_EQ(placement.area.right, c.area.right) << c.what;
        EXPECT_EQ(placement.area.bottom, c.area.bottom) << c.what;
        EXPECT_EQ(placement.wholePixels, c.wholePixels) << c.what;
    }
}

TEST(OutputPixelsTest, AnOutputWhoseEdgeFallsInsidePixelsBlendsWithItsNeighbour)
{
    // Two scale-1 outputs of one colour each, side by side, at scale 1.5: in
    // the pixel column they share the second is drawn over the first, which
    // shows through, rather than in its place.
    const Picture left(1, 2, kXrgb8888, kNormal, false, 0x800000);
    const Picture right(2, 2, kXrgb8888, kNormal, false, 0x000080);
    const LayoutPicture layout{{0, 0, 3, 2}, 1.5, 4, 3};
    std::vector<uint32_t> words(12, 0);
    PlaceOutputPicture(left.picture, {0, 0, 1, 2}, layout, false, words);
    PlaceOutputPicture(right.picture, {1, 0, 3, 2}, layout, false, words);
    // The middle row's second pixel, from 1 to 2 across the edge at 1.5.
    const uint32_t shared = words[4 + 1];
    EXPECT_NE(shared & 0xFF0000, 0u) << std::hex << shared;
    EXPECT_NE(shared & 0x0000FF, 0u) << std::hex << shared;
}

TEST(OutputPixelsTest, OnlyAnUprightOutputThatFillsThePictureInItsWordsIsThePictureAsItIs)
{
    constexpr uint32_t kArgb8888 = 0;
    struct Case {
        const char* what;
        Picture picture;
        ScreenRect place;
        LayoutPicture layout;
        bool isLayoutPicture;
    };
    const Case cases[] = {
        {"upright, filling the layout", Picture(3, 2), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), true},
        {"with alpha", Picture(3, 2, kArgb8888), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), true},
        {"a layout off the origin", Picture(3, 2), {-3, 1, 0, 3}, Unscaled({-3, 1, 0, 3}), true},
        {"scale 2 in a picture at scale 2", Picture(4, 4), {0, 0, 2, 2}, {{0, 0, 2, 2}, 2, 4, 4}, true},
        {"scale 1 in a picture at scale 2", Picture(2, 2), {0, 0, 2, 2}, {{0, 0, 2, 2}, 2, 4, 4}, false},
        {"part of the layout", Picture(3, 2), {0, 0, 3, 2}, Unscaled({0, 0, 4, 2}), false},
        {"turned", Picture(3, 2, kXrgb8888, k180), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), false},
        {"mirrored", Picture(3, 2, kXrgb8888, kFlipped), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), false},
        {"rows bottom up", Picture(3, 2, kXrgb8888, kNormal, true), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), false},
        {"red and blue swapped", Picture(3, 2, kXbgr8888), {0, 0, 3, 2}, Unscaled({0, 0, 3, 2}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLayoutPicture(c.picture.picture, c.place, c.layout), c.isLayoutPicture) << c.what;
        if (c.isLayoutPicture) {
            // What drawing it would give: its own words, row by row.
            std::vector<uint32_t> own;
            for (int32_t y = 0; y < c.picture.picture.height; ++y) {
                for (int32_t x = 0; x < c.picture.picture.width; ++x) {
                    own.push_back(c.picture.words[static_cast<size_t>(y * (c.picture.picture.width + 1) + x)]);
                }
            }
            EXPECT_EQ(Placed(c.picture.picture, c.place, c.layout), own) << c.what;
        }
    }
}

TEST(OutputPixelsTest, AnUnknownFormatIsRefusedByItsCode)
{
    EXPECT_FALSE(UnreadableFormat(kXrgb8888));
    EXPECT_FALSE(UnreadableFormat(kXbgr8888));
    const std::optional<std::string> rgb565 = UnreadableFormat(0x36314752);
    ASSERT_TRUE(rgb565);
    EXPECT_NE(rgb565->find("0x36314752"), std::string::npos) << *rgb565;
    const Picture picture(2, 2, 0x36314752);
    std::vector<uint32_t> words(4);
    EXPECT_THROW(PlaceOutputPicture(picture.picture, {0, 0, 2, 2}, Unscaled({0, 0, 2, 2}), false, words),
                 PlatformError);
}

}  // namespace
}  // namespace velmora
