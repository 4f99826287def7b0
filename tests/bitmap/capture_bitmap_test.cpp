/*
 * Checks CaptureBitmap in memory: when its pixel store exists, how rows are laid out, and what
 * each colour depth makes of the screen's pixels. A test sets the depth and size, usually copies a
 * ScreenImage in, and then looks at the result in one of two ways. Pixels() shows the raw store,
 * bottom row first and with padding, while RowRgb reads a row counted from the top as plain
 * colours.
 */
#include "capture/capture_bitmap.h"

#include <string>

#include <gtest/gtest.h>

#include "capture/colour_reduction.h"
#include "platform/platform_error.h"
#include "screen_frame.h"

namespace velmora {
namespace {

using test_frames::Colour;
using test_frames::ScreenFrame;

using test_frames::kDepths;
using test_frames::MakeBitmap;

// ReadRowRgb fills three bytes a pixel, red first and without padding, whatever the depth, so the
// buffer must hold exactly width * 3 bytes for the loop to give one colour a pixel.
std::vector<Colour> RowRgb(const CaptureBitmap& bitmap, int32_t topDownRow)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(bitmap.Width()) * 3);
    bitmap.ReadRowRgb(topDownRow, bytes);
    std::vector<Colour> colours;
    for (size_t x = 0; x < bytes.size(); x += 3) {
        colours.push_back({bytes[x], bytes[x + 1], bytes[x + 2]});
    }
    return colours;
}

TEST(CaptureBitmap, StoreIsMadeOnceBothSizesAreAboveZero)
{
    CaptureBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), ColourDepth::Bits24);
    bitmap.SetPixelFormat(ColourDepth::Bits8);
    bitmap.SetWidth(3);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetHeight(2);
    // Three pixels at 8 bits are padded to four bytes, times two rows.
    EXPECT_EQ(bitmap.Pixels().size(), 8u);
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    // Losing the store does not lose the other size, so setting the width to 3 again further down
    // is enough to bring the store back.
    EXPECT_EQ(bitmap.Height(), 2);
    bitmap.SetWidth(-5);
    // A negative size is taken as zero instead of being refused.
    EXPECT_EQ(bitmap.Width(), 0);
    bitmap.SetWidth(3);
    bitmap.SetPixelFormat(ColourDepth::Bits24);  // a new depth makes the store anew
    // Nine bytes a row padded to 12, times two rows.
    EXPECT_EQ(bitmap.Pixels().size(), 24u);
    EXPECT_EQ(RowRgb(bitmap, 0), std::vector<Colour>(3, Colour{0xFF, 0xFF, 0xFF}));
}

TEST(CaptureBitmap, RowsArePaddedToFourBytes)
{
    struct Case {
        ColourDepth depth;
        int32_t width;
        int32_t stride;
    };
    // Nine pixels at 4 bits need four and a half bytes, so five, which are padded to 8. Four
    // pixels at 24 bits fill 12 bytes exactly and get no padding.
    const Case cases[] = {
        {ColourDepth::Bits24, 3, 12}, {ColourDepth::Bits24, 1, 4}, {ColourDepth::Bits24, 4, 12},
        {ColourDepth::Bits16, 3, 8}, {ColourDepth::Bits16, 1, 4}, {ColourDepth::Bits8, 3, 4},
        {ColourDepth::Bits8, 5, 8}, {ColourDepth::Bits4, 1, 4}, {ColourDepth::Bits4, 9, 8},
    };
    for (const Case& c : cases) {
        const CaptureBitmap bitmap = MakeBitmap(c.depth, c.width, 2);
        EXPECT_EQ(bitmap.Stride(), c.stride) << BitsPerPixel(c.depth) << " bits, width " << c.width;
        EXPECT_EQ(bitmap.Pixels().size(), static_cast<size_t>(c.stride) * 2);
    }
}

TEST(CaptureBitmap, NewStoreIsWhiteWithZeroPadding)
{
    const std::vector<Colour> white(3, Colour{0xFF, 0xFF, 0xFF});
    for (ColourDepth depth : kDepths) {
        const CaptureBitmap bitmap = MakeBitmap(depth, 3, 2);
        EXPECT_EQ(RowRgb(bitmap, 0), white) << BitsPerPixel(depth) << " bits";
        EXPECT_EQ(RowRgb(bitmap, 1), white) << BitsPerPixel(depth) << " bits";
    }
    const CaptureBitmap rgb = MakeBitmap(ColourDepth::Bits24, 3, 1);
    // Three pixels use bytes 0 to 8, so the row's last three are padding and stay zero even though
    // the pixels are white.
    EXPECT_EQ(std::vector<uint8_t>(rgb.Pixels().begin() + 9, rgb.Pixels().end()), std::vector<uint8_t>(3, 0));
    const CaptureBitmap nibbles = MakeBitmap(ColourDepth::Bits4, 1, 1);
    // White is index 15 and the single pixel sits in the high half of the byte; the unused low
    // half counts as padding and is zero.
    EXPECT_EQ(std::vector<uint8_t>(nibbles.Pixels().begin(), nibbles.Pixels().end()),
        (std::vector<uint8_t>{0xF0, 0, 0, 0}));
}

TEST(CaptureBitmap, ColourTableBelongsToTheDepth)
{
    // At 24 and 16 bits a pixel holds its colour itself. At 8 and 4 bits it holds an index, and
    // the table has an entry for each possible one.
    EXPECT_EQ(MakeBitmap(ColourDepth::Bits24, 1, 1).ColourTable().size(), 0u);
    EXPECT_EQ(MakeBitmap(ColourDepth::Bits16, 1, 1).ColourTable().size(), 0u);
    EXPECT_EQ(MakeBitmap(ColourDepth::Bits8, 1, 1).ColourTable().size(), 256u);
    EXPECT_EQ(MakeBitmap(ColourDepth::Bits4, 1, 1).ColourTable().size(), 16u);
}

TEST(CaptureBitmap, CopyPutsTheTopScreenRowLastInTheStore)
{
    const Colour a{0x10, 0x20, 0x30}, b{0x40, 0x50, 0x60}, c{0x70, 0x80, 0x90}, d{0xA0, 0xB0, 0xC0};
    const ScreenFrame frame(2, 2, {a, b, c, d});
    CaptureBitmap bitmap = MakeBitmap(ColourDepth::Bits24, 2, 2);
    bitmap.CopyFromScreen(frame.Image());
    const auto store = bitmap.Pixels();
    // The store starts with c and d, the bottom row, blue before red. The comparison stops after
    // six bytes because the other two of the row are padding.
    EXPECT_EQ(std::vector<uint8_t>(store.begin(), store.begin() + 6),
        (std::vector<uint8_t>{0x90, 0x80, 0x70, 0xC0, 0xB0, 0xA0}));
    EXPECT_EQ(RowRgb(bitmap, 0), (std::vector<Colour>{a, b}));
    EXPECT_EQ(RowRgb(bitmap, 1), (std::vector<Colour>{c, d}));
}

TEST(CaptureBitmap, CopyFollowsTheScreenImagesLineLength)
{
    // Two pixels a row, with a third word of padding at the end of each line.
    const std::vector<uint32_t> words = {0x102030, 0x405060, 0xDEADBEEF, 0x708090, 0xA0B0C0, 0xDEADBEEF};
    // The image points into the words above, with 12 bytes a line for 8 bytes of pixels. A copy
    // that worked out the line length from the width would take the first 0xDEADBEEF for the
    // second row's first pixel.
    const ScreenImage image{reinterpret_cast<const uint8_t*>(words.data()), 2, 2, 12};
    CaptureBitmap bitmap = MakeBitmap(ColourDepth::Bits24, 2, 2);
    bitmap.CopyFromScreen(image);
    EXPECT_EQ(RowRgb(bitmap, 0), (std::vector<Colour>{{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}}));
    EXPECT_EQ(RowRgb(bitmap, 1), (std::vector<Colour>{{0x70, 0x80, 0x90}, {0xA0, 0xB0, 0xC0}}));
}

TEST(CaptureBitmap, PaletteDepthsGiveEveryPixelItsLookupEntry)
{
    // Wider than the runs the reduction works in, and odd.
    constexpr int32_t kWidth = 601;
    std::vector<Colour> pixels;
    // A fixed seed gives the same colours on every run. The multiplication wraps, as unsigned
    // arithmetic does, and the lowest byte is left out because it varies least in such a sequence.
    uint32_t seed = 7;
    for (int32_t i = 0; i < kWidth * 2; ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels.push_back({static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24)});
    }
    const ScreenFrame frame(kWidth, 2, pixels);
    for (ColourDepth depth : {ColourDepth::Bits8, ColourDepth::Bits4}) {
        CaptureBitmap bitmap = MakeBitmap(depth, kWidth, 2);
        bitmap.CopyFromScreen(frame.Image());
        const PaletteLookup& lookup = depth == ColourDepth::Bits8 ? HalftoneLookup() : SixteenColourLookup();
        const auto table = bitmap.ColourTable();
        for (int32_t y = 0; y < 2; ++y) {
            const std::vector<Colour> row = RowRgb(bitmap, y);
            for (int32_t x = 0; x < kWidth; ++x) {
                const Colour& in = pixels[static_cast<size_t>(y * kWidth + x)];
                // The expected colour takes the same two steps as the copy and the reading back:
                // the lookup for the depth gives an index, and the bitmap's own table gives its
                // colour.
                const PaletteEntry& entry = table[lookup.Index(in.red, in.green, in.blue)];
                ASSERT_EQ(row[static_cast<size_t>(x)], (Colour{entry.red, entry.green, entry.blue}))
                    << BitsPerPixel(depth) << " bits, pixel " << x << "," << y;
            }
        }
    }
}

TEST(CaptureBitmap, CopyFillsTheTopLeftCornerAndLeavesTheRestWhite)
{
    // Red and white survive every depth unchanged, so one expectation serves all four.
    const Colour red{0xFF, 0, 0}, white{0xFF, 0xFF, 0xFF};
    const ScreenFrame small(1, 1, {red});
    const ScreenFrame large(4, 3, std::vector<Colour>(12, red));
    for (ColourDepth depth : kDepths) {
        CaptureBitmap partly = MakeBitmap(depth, 3, 2);
        partly.CopyFromScreen(small.Image());
        EXPECT_EQ(RowRgb(partly, 0), (std::vector<Colour>{red, white, white})) << BitsPerPixel(depth) << " bits";
        EXPECT_EQ(RowRgb(partly, 1), (std::vector<Colour>{white, white, white})) << BitsPerPixel(depth) << " bits";

        CaptureBitmap cropped = MakeBitmap(depth, 3, 2);
        // The 4 x 3 image is larger than the bitmap in both directions; what lies beyond its right
        // and bottom edges is left out, and the bitmap keeps its size.
        cropped.CopyFromScreen(large.Image());
        EXPECT_EQ(RowRgb(cropped, 1), (std::vector<Colour>(3, red))) << BitsPerPixel(depth) << " bits";
    }
}

TEST(CaptureBitmap, ReducedRowsReadBackAsRgb)
{
    const std::vector<Colour> colours = {
        {0xFF, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}, {0x12, 0x34, 0x56}, {0x33, 0x66, 0x99}};
    const ScreenFrame frame(5, 1, colours);
    struct Case {
        ColourDepth depth;
        std::vector<Colour> expected;
    };
    // At 16 bits red 0x12 keeps its top five bits, 2, and is widened to 2 * 8 + 0 = 0x10. At 8
    // bits 0x12, 0x34 and 0x56 become 0x00, 0x33 and 0x66, the nearest multiples of 0x33. At 4
    // bits the same colour ends up as dark blue.
    const Case cases[] = {
        {ColourDepth::Bits24, colours},
        // 5- and 6-bit channels widened by repeating their top bits.
        {ColourDepth::Bits16,
            {{0xFF, 0x00, 0x00}, {0x84, 0x82, 0x84}, {0xC6, 0xC3, 0xC6}, {0x10, 0x34, 0x52}, {0x31, 0x65, 0x9C}}},
        {ColourDepth::Bits8,
            {{0xFF, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}, {0x00, 0x33, 0x66}, {0x33, 0x66, 0x99}}},
        {ColourDepth::Bits4,
            {{0xFF, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x80}}},
    };
    for (const Case& c : cases) {
        CaptureBitmap bitmap = MakeBitmap(c.depth, 5, 1);
        bitmap.CopyFromScreen(frame.Image());
        EXPECT_EQ(RowRgb(bitmap, 0), c.expected) << BitsPerPixel(c.depth) << " bits";
    }
}

TEST(CaptureBitmap, FourBitPixelsPackLeftPixelHigh)
{
    const ScreenFrame frame(3, 1, {{0xFF, 0, 0}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}});
    CaptureBitmap bitmap = MakeBitmap(ColourDepth::Bits4, 3, 1);
    bitmap.CopyFromScreen(frame.Image());
    // Red is index 9 and grey 7, so they share 0x97; silver, index 8, has the next byte's high
    // half to itself, and two bytes of padding follow.
    EXPECT_EQ(std::vector<uint8_t>(bitmap.Pixels().begin(), bitmap.Pixels().end()),
        (std::vector<uint8_t>{0x97, 0x80, 0, 0}));
}

TEST(CaptureBitmap, StoreTooLargeGivesTheOutOfResourcesMessage)
{
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(ColourDepth::Bits24);
    // With the height still zero no store is needed, so this width is accepted; the error comes
    // with the height below, when 300000 bytes a row times 100000 rows are asked for.
    bitmap.SetWidth(100000);
    try {
        bitmap.SetHeight(100000);
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), "システム リソースが足りません");
    }
    // The refused height is not kept, so the bitmap stays empty and usable.
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.Empty());
    // A width whose row alone is too long is refused at once, even with a height of zero.
    EXPECT_THROW(bitmap.SetWidth(INT32_MAX), PlatformError);
}

}  // namespace
}  // namespace velmora
