#include "capture/colour_reduction.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "capture/colour_tables.h"

namespace velmora {

namespace {

struct Candidate {
    uint8_t index;
    int red;
    int green;
    int blue;
};

// The table's entries without the later repeats of a colour: with ties going
// to the lower index a repeat can never be the nearest entry.
std::vector<Candidate> DistinctEntries(std::span<const PaletteEntry> table)
{
    std::vector<Candidate> distinct;
    for (size_t index = 0; index < table.size(); ++index) {
        const PaletteEntry& entry = table[index];
        const bool repeat = std::any_of(distinct.begin(), distinct.end(), [&](const Candidate& seen) {
            return seen.red == entry.red && seen.green == entry.green && seen.blue == entry.blue;
        });
        if (!repeat) {
            distinct.push_back({static_cast<uint8_t>(index), entry.red, entry.green, entry.blue});
        }
    }
    return distinct;
}

int Square(int value)
{
    return value * value;
}

// Squared distances from a channel value to the nearest and the farthest point
// of the range [low, high].
int NearestSquare(int value, int low, int high)
{
    return value < low ? Square(low - value) : value > high ? Square(value - high) : 0;
}

int FarthestSquare(int value, int low, int high)
{
    return std::max(Square(value - low), Square(value - high));
}

uint8_t NearestOf(std::span<const Candidate* const> candidates, int red, int green, int blue)
{
    uint8_t best = candidates.front()->index;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Candidate* candidate : candidates) {
        const int distance
            = Square(red - candidate->red) + Square(green - candidate->green) + Square(blue - candidate->blue);
        if (distance < bestDistance) {  // candidates run in index order: the first of equals wins
            bestDistance = distance;
            best = candidate->index;
        }
    }
    return best;
}

}  // namespace

PaletteLookup::PaletteLookup(std::span<const PaletteEntry> table)
{
    const std::vector<Candidate> distinct = DistinctEntries(table);
    blocks_.resize(table.size() * kCellVolume);
    for (size_t index = 0; index < table.size(); ++index) {
        std::fill_n(blocks_.begin() + static_cast<std::ptrdiff_t>(index * kCellVolume), kCellVolume,
            static_cast<uint8_t>(index));
    }

    constexpr uint32_t kCellsPerSide = 1u << kCellBits;
    cellBlocks_.resize(kCellsPerSide * kCellsPerSide * kCellsPerSide);
    std::vector<const Candidate*> candidates;
    for (uint32_t cell = 0; cell < cellBlocks_.size(); ++cell) {
        const int lowRed = static_cast<int>((cell >> (2 * kCellBits)) << kCellShift);
        const int lowGreen = static_cast<int>(((cell >> kCellBits) & (kCellsPerSide - 1)) << kCellShift);
        const int lowBlue = static_cast<int>((cell & (kCellsPerSide - 1)) << kCellShift);
        const int side = static_cast<int>(kCellSide) - 1;

        // An entry can be nearest to some colour of the cell only if its nearest
        // point in the cell is no farther than every entry's farthest point.
        int bound = std::numeric_limits<int>::max();
        for (const Candidate& entry : distinct) {
            bound = std::min(bound, FarthestSquare(entry.red, lowRed, lowRed + side)
                    + FarthestSquare(entry.green, lowGreen, lowGreen + side)
                    + FarthestSquare(entry.blue, lowBlue, lowBlue + side));
        }
        candidates.clear();
        for (const Candidate& entry : distinct) {
            if (NearestSquare(entry.red, lowRed, lowRed + side) + NearestSquare(entry.green, lowGreen, lowGreen + side)
                    + NearestSquare(entry.blue, lowBlue, lowBlue + side)
                <= bound) {
                candidates.push_back(&entry);
            }
        }

        if (candidates.size() == 1) {
            cellBlocks_[cell] = candidates.front()->index * kCellVolume;
            continue;
        }
        cellBlocks_[cell] = static_cast<uint32_t>(blocks_.size());
        for (int red = lowRed; red <= lowRed + side; ++red) {
            for (int green = lowGreen; green <= lowGreen + side; ++green) {
                for (int blue = lowBlue; blue <= lowBlue + side; ++blue) {
                    blocks_.push_back(NearestOf(candidates, red, green, blue));
                }
            }
        }
    }
}

const PaletteLookup& HalftoneLookup()
{
    static const PaletteLookup lookup(HalftoneTable());
    return lookup;
}

const PaletteLookup& SixteenColourLookup()
{
    static const PaletteLookup lookup(SixteenColourTable());
    return lookup;
}

namespace {

uint8_t RepeatBits(uint32_t value, int width)
{
    uint32_t widened = 0;
    for (int position = 8 - width; position > -width; position -= width) {
        widened |= position >= 0 ? value << position : value >> -position;
    }
    return static_cast<uint8_t>(widened);
}

}  // namespace

ChannelField::ChannelField(uint32_t mask)
{
    if (mask == 0) {
        narrow = true;  // no such channel: always 0
        return;
    }
    const int low = std::countr_zero(mask);
    const int width = std::bit_width(mask >> low);
    if (width >= 8) {
        shift = static_cast<uint32_t>(low + width - 8);
        fieldMask = 0xFF;
        return;
    }
    narrow = true;
    shift = static_cast<uint32_t>(low);
    fieldMask = (1u << width) - 1;
    for (uint32_t value = 0; value <= fieldMask; ++value) {
        widened[value] = RepeatBits(value, width);
    }
}

namespace {

using Fields = RowReducer::Fields;

uint32_t PixelWord(const uint8_t* screenRow, int32_t x)
{
    uint32_t word;
    std::memcpy(&word, screenRow + 4 * static_cast<ptrdiff_t>(x), sizeof word);
    return word;
}

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Every channel of 8 bits or more: its top 8 bits, by a shift alone.
struct WideChannels {
    static Rgb Decode(const Fields& fields, uint32_t word)
    {
        return {static_cast<uint8_t>(word >> fields.red.shift), static_cast<uint8_t>(word >> fields.green.shift),
            static_cast<uint8_t>(word >> fields.blue.shift)};
    }
};

// Some channel narrower than 8 bits (or missing): widened through its table.
struct NarrowChannels {
    static uint8_t Channel(const ChannelField& field, uint32_t word)
    {
        const uint32_t value = (word >> field.shift) & field.fieldMask;
        return field.narrow ? field.widened[value] : static_cast<uint8_t>(value);
    }
    static Rgb Decode(const Fields& fields, uint32_t word)
    {
        return {Channel(fields.red, word), Channel(fields.green, word), Channel(fields.blue, word)};
    }
};

template <class Decoder>
void ReduceTo24(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    for (int32_t x = 0; x < pixels; ++x) {
        const Rgb pixel = Decoder::Decode(fields, PixelWord(screenRow, x));
        storeRow[0] = pixel.blue;
        storeRow[1] = pixel.green;
        storeRow[2] = pixel.red;
        storeRow += 3;
    }
}

template <class Decoder>
void ReduceTo16(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    for (int32_t x = 0; x < pixels; ++x) {
        const Rgb pixel = Decoder::Decode(fields, PixelWord(screenRow, x));
        const uint32_t word = uint32_t{pixel.red} >> 3 << 11 | uint32_t{pixel.green} >> 2 << 5 | uint32_t{pixel.blue} >> 3;
        storeRow[0] = static_cast<uint8_t>(word);
        storeRow[1] = static_cast<uint8_t>(word >> 8);
        storeRow += 2;
    }
}

template <class Decoder>
uint8_t EntryOf(const Fields& fields, const uint8_t* screenRow, int32_t x)
{
    const Rgb pixel = Decoder::Decode(fields, PixelWord(screenRow, x));
    return fields.lookup->Index(pixel.red, pixel.green, pixel.blue);
}

template <class Decoder>
void ReduceTo8(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    for (int32_t x = 0; x < pixels; ++x) {
        storeRow[x] = EntryOf<Decoder>(fields, screenRow, x);
    }
}

template <class Decoder>
void ReduceTo4(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    int32_t x = 0;
    for (; x + 1 < pixels; x += 2) {
        const uint32_t left = EntryOf<Decoder>(fields, screenRow, x);
        const uint32_t right = EntryOf<Decoder>(fields, screenRow, x + 1);
        storeRow[x / 2] = static_cast<uint8_t>(left << 4 | right);
    }
    if (x < pixels) {
        const uint32_t left = EntryOf<Decoder>(fields, screenRow, x);
        storeRow[x / 2] = static_cast<uint8_t>(left << 4 | (storeRow[x / 2] & 0x0Fu));
    }
}

using ReduceRow = void (*)(const Fields&, const uint8_t*, uint8_t*, int32_t);

template <class Decoder>
ReduceRow ReduceRowFor(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits16:
        return &ReduceTo16<Decoder>;
    case ColourDepth::Bits8:
        return &ReduceTo8<Decoder>;
    case ColourDepth::Bits4:
        return &ReduceTo4<Decoder>;
    case ColourDepth::Bits24:
        break;
    }
    return &ReduceTo24<Decoder>;
}

const PaletteLookup* LookupFor(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Bits8:
        return &HalftoneLookup();
    case ColourDepth::Bits4:
        return &SixteenColourLookup();
    case ColourDepth::Bits24:
    case ColourDepth::Bits16:
        break;
    }
    return nullptr;
}

}  // namespace

RowReducer::RowReducer(ColourDepth depth, const ScreenImage& layout)
    : fields_{ChannelField(layout.redMask), ChannelField(layout.greenMask), ChannelField(layout.blueMask),
          LookupFor(depth)},
      convert_(fields_.red.narrow || fields_.green.narrow || fields_.blue.narrow ? ReduceRowFor<NarrowChannels>(depth)
                                                                                  : ReduceRowFor<WideChannels>(depth))
{
}

}  // namespace velmora
