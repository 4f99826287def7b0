/*
 * Checks the reduction of screen colours, to palette entries and to packed rows, against plain
 * calculations made here. The lookup tests hold PaletteLookup to a full search of the table: first
 * for the table's own colours, then for the bins without one, then for random colours. Two further
 * tests pin the tables themselves, which the lookup tests take as given. The row tests put known
 * colours into 32-bit pixel words, run them through RowReducer and compare the bytes written.
 */
#include "capture/colour_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <bit>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "capture/colour_tables.h"
#include "screen_frame.h"

namespace velmora {
namespace {

using test_frames::Colour;

// The squared distance, at most 3 * 255 * 255 = 195075, so an int holds it. It is zero only for
// the same colour; the reserved byte does not count.
int Distance(const PaletteEntry& entry, int red, int green, int blue)
{
    return (entry.red - red) * (entry.red - red) + (entry.green - green) * (entry.green - green)
        + (entry.blue - blue) * (entry.blue - blue);
}

// The plain search the lookup stands for: the entry nearest to a point, ties
// to the lower index. The point is given in half levels, so that the centre of
// a bin is a whole number too.
uint8_t SearchNearest(std::span<const PaletteEntry> table, int twiceRed, int twiceGreen, int twiceBlue)
{
    // The result fits a byte only while the table has no more than 256 entries. An empty table
    // gives 0.
    size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t index = 0; index < table.size(); ++index) {
        // Doubling the entry brings it to the half levels of the point. Each distance becomes four
        // times the true square, which leaves the order of the entries unchanged.
        const int dr = 2 * table[index].red - twiceRed;
        const int dg = 2 * table[index].green - twiceGreen;
        const int db = 2 * table[index].blue - twiceBlue;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so that a later entry at the same distance does not displace an earlier
        // one.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<uint8_t>(best);
}

// Bins of 4 x 4 x 4 colours: bin (r, g, b) holds the reds 4r .. 4r + 3, and so on;
// its centre is at 4r + 1.5.
constexpr int kBinSide = 4;
constexpr int kBinsPerSide = 256 / kBinSide;

// A table with the lookup built for it; both are only referred to, so they must outlive the case.
struct TableCase {
    std::string name;
    std::span<const PaletteEntry> table;
    const PaletteLookup& lookup;
};

std::vector<TableCase> Tables()
{
    return {{"halftone", HalftoneTable(), HalftoneLookup()}, {"sixteen", SixteenColourTable(), SixteenColourLookup()}};
}

TEST(PaletteLookup, EveryTableColourKeepsItsFirstEntry)
{
    for (const TableCase& tableCase : Tables()) {
        for (size_t index = 0; index < tableCase.table.size(); ++index) {
            const PaletteEntry& entry = tableCase.table[index];
            size_t first = 0;
            // Needs no bound: the search stops at the latest at the entry itself, whose distance
            // is zero. For a colour the table repeats it stops earlier, and that first place is
            // the one expected.
            while (Distance(tableCase.table[first], entry.red, entry.green, entry.blue) != 0) {
                ++first;
            }
            EXPECT_EQ(tableCase.lookup.Index(entry.red, entry.green, entry.blue), first)
                << tableCase.name << " entry " << index;
        }
    }
    const PaletteLookup& sixteen = SixteenColourLookup();
    EXPECT_EQ(sixteen.Index(0xFF, 0x00, 0x00), 9);
    EXPECT_EQ(sixteen.Index(0x80, 0x80, 0x80), 7);
    EXPECT_EQ(sixteen.Index(0xC0, 0xC0, 0xC0), 8);
    // Repeated in the cube and the grey ramp, the sixteen colours keep their places.
    EXPECT_EQ(HalftoneLookup().Index(0xFF, 0xFF, 0xFF), 15);
    EXPECT_EQ(HalftoneLookup().Index(0x80, 0x80, 0x80), 7);
}

TEST(PaletteLookup, EveryOtherBinGoesToTheEntryNearestItsCentre)
{
    // Numbers the bins with blue running fastest: bin (1, 2, 3) is (1 * 64 + 2) * 64 + 3 = 4227.
    const auto binIndex = [](int red, int green, int blue) { return (red * kBinsPerSide + green) * kBinsPerSide + blue; };
    // Bin 1 holds levels 4 to 7 and gives 2 * 4 * 1 + 3 = 11 half levels, which is 5.5.
    const auto centre = [](int bin) { return 2 * kBinSide * bin + kBinSide - 1; };  // in half levels
    for (const TableCase& tableCase : Tables()) {
        std::vector<bool> holdsTableColour(kBinsPerSide * kBinsPerSide * kBinsPerSide);
        for (const PaletteEntry& entry : tableCase.table) {
            // Such a bin answers with the table colour it holds, even if another entry lies nearer
            // its centre, so the comparison below must pass over it.
            holdsTableColour[binIndex(entry.red / kBinSide, entry.green / kBinSide, entry.blue / kBinSide)] = true;
        }
        int wrongBins = 0;
        for (int red = 0; red < kBinsPerSide; ++red) {
            for (int green = 0; green < kBinsPerSide; ++green) {
                for (int blue = 0; blue < kBinsPerSide; ++blue) {
                    if (holdsTableColour[binIndex(red, green, blue)]) {
                        continue;
                    }
                    const uint8_t nearest = SearchNearest(tableCase.table, centre(red), centre(green), centre(blue));
                    // The bin's lowest colour is asked for; at the last bin that is 4 * 63 = 252,
                    // still within a byte.
                    const uint8_t taken = tableCase.lookup.Index(static_cast<uint8_t>(kBinSide * red),
                        static_cast<uint8_t>(kBinSide * green), static_cast<uint8_t>(kBinSide * blue));
                    // The count goes up only on a mismatch. The first three are printed in full
                    // and the rest only counted, since a broken lookup could miss in up to 64 * 64
                    // * 64 bins.
                    if (taken != nearest && ++wrongBins <= 3) {
                        ADD_FAILURE() << tableCase.name << " bin " << red << "," << green << "," << blue << ": entry "
                                      << int{taken} << ", not " << int{nearest};
                    }
                }
            }
        }
        EXPECT_EQ(wrongBins, 0) << tableCase.name;
    }
}

TEST(PaletteLookup, OtherColoursGoCloseToTheirNearestEntry)
{
    // A bin of 4 x 4 x 4 colours is 3 levels wide: its centre is at most
    // 1.5 * sqrt(3) from any of its colours, so an entry nearest to the centre
    // is at most twice that farther than the colour's own nearest entry.
    const double bound = 3.0 * std::sqrt(3.0);
    for (const TableCase& tableCase : Tables()) {
        // Seeded afresh for each table with a fixed number, so both tables meet the same colours
        // and a failure can be repeated.
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> channel(0, 255);
        int nearestTaken = 0;
        constexpr int kSamples = 20000;
        for (int sample = 0; sample < kSamples; ++sample) {
            const int red = channel(random), green = channel(random), blue = channel(random);
            const uint8_t taken = tableCase.lookup.Index(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                static_cast<uint8_t>(blue));
            // The colour itself is the point here, not the centre of its bin, hence the plain
            // doubling.
            const uint8_t nearest = SearchNearest(tableCase.table, 2 * red, 2 * green, 2 * blue);
            // The roots are needed because the bound is in levels, and a sum of distances cannot
            // be compared through their squares.
            ASSERT_LE(std::sqrt(Distance(tableCase.table[taken], red, green, blue)),
                std::sqrt(Distance(tableCase.table[nearest], red, green, blue)) + bound)
                << tableCase.name << " colour " << red << "," << green << "," << blue;
            // Compares distances rather than indices, so a tie or a repeated colour counts as
            // nearest whichever entry was taken.
            nearestTaken += Distance(tableCase.table[taken], red, green, blue)
                == Distance(tableCase.table[nearest], red, green, blue);
        }
        // The bound alone would allow a lookup that is slightly off everywhere; this asks for the
        // true nearest entry in more than 18000 of the 20000 samples.
        EXPECT_GT(nearestTaken, kSamples * 9 / 10) << tableCase.name;
    }
}

TEST(PaletteLookup, RefusesATableWithTwoColoursInOneBin)
{
    // 0x30 is 48 and 0x33 is 51; both give 12 when divided by 4, so the two colours share bin (12,
    // 12, 12), which can answer with only one of them.
    const std::array<PaletteEntry, 2> crowded = {PaletteEntry{0x30, 0x30, 0x30, 0}, PaletteEntry{0x33, 0x33, 0x33, 0}};
    EXPECT_THROW(PaletteLookup{crowded}, std::logic_error);
}

TEST(SixteenColourTable, HoldsTheSixteenColoursInTheirOrder)
{
    // Red, green, blue of the table users know, entry by entry.
    constexpr uint8_t kColours[16][3] = {
        {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},  // black maroon green olive
        {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},  // navy purple teal grey
        {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},  // silver red lime yellow
        {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},  // blue fuchsia aqua white
    };
    const auto table = SixteenColourTable();
    for (size_t entry = 0; entry < 16; ++entry) {
        EXPECT_EQ(table[entry].red, kColours[entry][0]) << entry;
        EXPECT_EQ(table[entry].green, kColours[entry][1]) << entry;
        EXPECT_EQ(table[entry].blue, kColours[entry][2]) << entry;
        EXPECT_EQ(table[entry].reserved, 0) << entry;
    }
}

TEST(HalftoneTable, HoldsTheSixteenColoursTheCubeAndTheGreyRamp)
{
    const auto halftone = HalftoneTable();
    const auto sixteen = SixteenColourTable();
    for (size_t index = 0; index < 16; ++index) {
        EXPECT_EQ(Distance(halftone[index], sixteen[index].red, sixteen[index].green, sixteen[index].blue), 0);
    }
    // The cube starts at entry 16 and steps by 0x33, with blue running fastest: red 1, green 2,
    // blue 3 is entry 67.
    EXPECT_EQ(Distance(halftone[16 + 36 * 1 + 6 * 2 + 3], 0x33, 0x66, 0x99), 0);
    // The last cube entry, 16 + 215; the grey ramp takes the 24 entries after it.
    EXPECT_EQ(Distance(halftone[231], 0xFF, 0xFF, 0xFF), 0);
    EXPECT_EQ(Distance(halftone[232], 0x09, 0x09, 0x09), 0);
    EXPECT_EQ(Distance(halftone[255], 0xF7, 0xF7, 0xF7), 0);
}

// A visual's masks and how it puts one colour into a pixel word.
struct LayoutCase {
    std::string name;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

uint32_t Encode(const LayoutCase& layout, Colour colour)
{
    // Scales an 8-bit value to the width of the mask, which must be one unbroken run of 1 to 16
    // bits. A wider field repeats the value's top bits below it: 0x80 in 10 bits is 0x200 | 0x02 =
    // 0x202. A narrower one keeps only the top bits.
    const auto place = [](uint32_t mask, uint8_t value) {
        const int low = std::countr_zero(mask);
        const int width = std::bit_width(mask >> low);
        const uint32_t field = width >= 8 ? uint32_t{value} << (width - 8) | uint32_t{value} >> (16 - width)
                                          : uint32_t{value} >> (8 - width);
        return (field << low) & mask;
    };
    return place(layout.redMask, colour.red) | place(layout.greenMask, colour.green)
        | place(layout.blueMask, colour.blue);
}

TEST(RowReducer, TakesTheChannelsFromTheVisualsMasks)
{
    const std::vector<Colour> colours = {{0xFF, 0xFF, 0xFF}, {0x12, 0x34, 0x56}, {0xFE, 0x01, 0x80}, {0, 0, 0}};
    const std::vector<LayoutCase> layouts = {
        {"xrgb", 0x00FF0000, 0x0000FF00, 0x000000FF},
        {"xbgr", 0x000000FF, 0x0000FF00, 0x00FF0000},
        {"rgbx", 0xFF000000, 0x00FF0000, 0x0000FF00},
        {"10 bits a channel", 0x3FF00000, 0x000FFC00, 0x000003FF},
    };
    for (const LayoutCase& layout : layouts) {
        std::vector<uint32_t> words;
        for (const Colour& colour : colours) {
            words.push_back(Encode(layout, colour));
        }
        // The image only points at the words, which must stay alive and unchanged until the row is
        // reduced. A row is 4 pixels of 4 bytes, hence 16.
        const ScreenImage image{reinterpret_cast<const uint8_t*>(words.data()), 4, 1, 16, layout.redMask,
            layout.greenMask, layout.blueMask};
        std::array<uint8_t, 12> row{};
        RowReducer(ColourDepth::Bits24, image).Reduce(image.pixels, row.data(), 4);
        for (size_t x = 0; x < colours.size(); ++x) {
            // A 24-bit pixel is stored blue first, so red is the third byte. The match is exact
            // even for 10-bit channels, whose top eight bits are the original value.
            EXPECT_EQ((Colour{row[3 * x + 2], row[3 * x + 1], row[3 * x]}), colours[x]) << layout.name << " pixel " << x;
        }
    }
}

TEST(RowReducer, WidensChannelsNarrowerThanEightBits)
{
    // 5-6-5 fields in 32-bit words: 0x1F widens to 0xFF, 0x10 to 0x84.
    const std::vector<uint32_t> words = {0xFFFF, 0x1F << 11 | 0x20 << 5 | 0x10};
    const ScreenImage image{reinterpret_cast<const uint8_t*>(words.data()), 2, 1, 8, 0xF800, 0x07E0, 0x001F};
    std::array<uint8_t, 6> row{};
    RowReducer(ColourDepth::Bits24, image).Reduce(image.pixels, row.data(), 2);
    EXPECT_EQ(row, (std::array<uint8_t, 6>{0xFF, 0xFF, 0xFF, 0x84, 0x82, 0xFF}));
}

TEST(RowReducer, SixteenBitsKeepTheTopBitsOfEachChannel)
{
    // The last colour has only bits that 5-6-5 drops, so it must become 0: the channels are cut,
    // not rounded.
    const test_frames::ScreenFrame frame(4, 1, {{0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0x00}, {0x12, 0x34, 0x56}, {0x07, 0x03, 0x07}});
    std::array<uint8_t, 8> row{};
    RowReducer(ColourDepth::Bits16, frame.Image()).Reduce(frame.Image().pixels, row.data(), 4);
    // 0x12 0x34 0x56: red 00010, green 001101, blue 01010 -> 0x11AA.
    EXPECT_EQ(row, (std::array<uint8_t, 8>{0xFF, 0xFF, 0x00, 0xF8, 0xAA, 0x11, 0x00, 0x00}));
}

}  // namespace
}  // namespace velmora
