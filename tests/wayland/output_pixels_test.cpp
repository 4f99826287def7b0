#include "platform/wayland/output_pixels.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr uint32_t kXrgb8888 = 1;
constexpr uint32_t kXbgr8888 = 0x34324258;
constexpr uint32_t kAbgr8888 = 0x34324241;

// A picture whose pixel at (x, y) is 0xYYXX, rows `padding` words longer than needed.
struct Picture {
    std::vector<uint32_t> words;
    OutputPicture picture;

    Picture(int32_t width, int32_t height, uint32_t format = kXrgb8888, bool upsideDown = false, int32_t padding = 1)
        : words(static_cast<size_t>((width + padding) * height))
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                words[static_cast<size_t>(y * (width + padding) + x)] = static_cast<uint32_t>(y << 8 | x);
            }
        }
        picture = {reinterpret_cast<const uint8_t*>(words.data()), format, width, height,
                   static_cast<int32_t>((width + padding) * sizeof(uint32_t)), upsideDown};
    }
};

std::vector<uint32_t> Placed(const OutputPicture& picture, const ScreenRect& place, const ScreenRect& layoutArea)
{
    std::vector<uint32_t> layout(static_cast<size_t>(layoutArea.Width() * layoutArea.Height()), 0xEEEEEE);
    PlaceOutputPicture(picture, place, layoutArea, layout);
    return layout;
}

TEST(OutputPixelsTest, ThePictureLandsAtItsPlaceAndNothingElseChanges)
{
    const Picture picture(2, 2);
    // A layout starting left of and above the origin, the output at 1, 0.
    EXPECT_EQ(Placed(picture.picture, {1, 0, 3, 2}, {-1, -1, 3, 2}),
              (std::vector<uint32_t>{0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE,  //
                                     0xEEEEEE, 0xEEEEEE, 0x0000, 0x0001,      //
                                     0xEEEEEE, 0xEEEEEE, 0x0100, 0x0101}));
}

TEST(OutputPixelsTest, OrderFlipAndScaleAreUndone)
{
    struct Case {
        const char* what;
        Picture picture;
        ScreenRect place;
        ScreenRect layout;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"red and blue swapped", Picture(2, 1, kXbgr8888), {0, 0, 2, 1}, {0, 0, 2, 1}, {0x000000, 0x010000}},
        {"red and blue swapped, with alpha", Picture(2, 1, kAbgr8888), {0, 0, 2, 1}, {0, 0, 2, 1}, {0x000000, 0x010000}},
        {"rows bottom up", Picture(1, 2, kXrgb8888, true), {0, 0, 1, 2}, {0, 0, 1, 2}, {0x0100, 0x0000}},
        // A scale-2 output: its picture has twice the pixels of its place each way.
        {"sampled down", Picture(4, 4), {0, 0, 2, 2}, {0, 0, 2, 2}, {0x0000, 0x0002, 0x0200, 0x0202}},
        {"cut at the layout's edge", Picture(3, 1), {0, 0, 3, 1}, {0, 0, 2, 1}, {0x0000, 0x0001}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Placed(c.picture.picture, c.place, c.layout), c.expected) << c.what;
    }
}

TEST(OutputPixelsTest, ATurnedOutputAndAnUnknownFormatAreRefused)
{
    const Picture wide(4, 2);
    std::vector<uint32_t> layout(8);
    EXPECT_THROW(PlaceOutputPicture(wide.picture, {0, 0, 2, 4}, {0, 0, 2, 4}, layout), PlatformError);
    EXPECT_FALSE(UnreadableFormat(kXrgb8888));
    EXPECT_FALSE(UnreadableFormat(kXbgr8888));
    const std::optional<std::string> rgb565 = UnreadableFormat(0x36314752);
    ASSERT_TRUE(rgb565);
    EXPECT_NE(rgb565->find("0x36314752"), std::string::npos) << *rgb565;
}

}  // namespace
}  // namespace velmora
