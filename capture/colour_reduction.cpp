#include "capture/colour_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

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

// The nearest of the candidates (in index order) to a point given in units of
// 1 / scale of a level: the first of equals wins.
uint8_t NearestOf(std::span<const Candidate* const> candidates, int red, int green, int blue, int scale)
{
    uint8_t best = candidates.front()->index;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Candidate* candidate : candidates) {
        const int distance = Square(red - scale * candidate->red) + Square(green - scale * candidate->green)
            + Square(blue - scale * candidate->blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate->index;
        }
    }
    return best;
}

// The entries that can be nearest to some point of a box (given per channel as
// [low, low + side] in units of 1 / scale of a level): an entry whose nearest
// point of the box is farther than another entry's farthest point cannot.
void CandidatesFor(const std::vector<Candidate>& distinct, const std::array<int, 3>& low, int side, int scale,
    std::vector<const Candidate*>& candidates)
{
    const auto farthest = [&](const Candidate& entry) {
        return FarthestSquare(scale * entry.red, low[0], low[0] + side)
            + FarthestSquare(scale * entry.green, low[1], low[1] + side)
            + FarthestSquare(scale * entry.blue, low[2], low[2] + side);
    };
    const auto nearest = [&](const Candidate& entry) {
        return NearestSquare(scale * entry.red, low[0], low[0] + side)
            + NearestSquare(scale * entry.green, low[1], low[1] + side)
            + NearestSquare(scale * entry.blue, low[2], low[2] + side);
    };
    int bound = std::numeric_limits<int>::max();
    for (const Candidate& entry : distinct) {
        bound = std::min(bound, farthest(entry));
    }
    candidates.clear();
    for (const Candidate& entry : distinct) {
        if (nearest(entry) <= bound) {
            candidates.push_back(&entry);
        }
    }
}

}  // namespace

PaletteLookup::PaletteLookup(std::span<const PaletteEntry> table)
{
    if (table.empty()) {
        throw std::logic_error("PaletteLookup: an empty table");
    }
    const std::vector<Candidate> distinct = DistinctEntries(table);
    constexpr uint32_t kBinsPerSide = 1u << kBinBits;
    bins_.resize(kBinsPerSide * kBinsPerSide * kBinsPerSide);

    // Bin centres, in half levels so that they are whole numbers: bin b of a
    // channel has its centre at 2 * b * side + side - 1. They are searched a
    // group of 4 x 4 x 4 bins at a time, among the entries that can be nearest
    // to some point of the group.
    constexpr int kScale = 2;
    constexpr int kSide = 1 << kBinShift;
    constexpr uint32_t kGroup = 4;
    const auto centre = [](uint32_t bin) { return kScale * static_cast<int>(bin) * kSide + kSide - 1; };
    std::vector<const Candidate*> candidates;
    for (uint32_t groupRed = 0; groupRed < kBinsPerSide; groupRed += kGroup) {
        for (uint32_t groupGreen = 0; groupGreen < kBinsPerSide; groupGreen += kGroup) {
            for (uint32_t groupBlue = 0; groupBlue < kBinsPerSide; groupBlue += kGroup) {
                CandidatesFor(distinct, {centre(groupRed), centre(groupGreen), centre(groupBlue)},
                    kScale * kSide * static_cast<int>(kGroup - 1), kScale, candidates);
                for (uint32_t red = groupRed; red < groupRed + kGroup; ++red) {
                    for (uint32_t green = groupGreen; green < groupGreen + kGroup; ++green) {
                        for (uint32_t blue = groupBlue; blue < groupBlue + kGroup; ++blue) {
                            bins_[red << (2 * kBinBits) | green << kBinBits | blue]
                                = NearestOf(candidates, centre(red), centre(green), centre(blue), kScale);
                        }
                    }
                }
            }
        }
    }

    // A bin that holds a table colour goes to that colour's entry.
    std::vector<bool> holdsTableColour(bins_.size());
    for (const Candidate& entry : distinct) {
        const uint32_t bin = BinOf(static_cast<uint32_t>(entry.red), static_cast<uint32_t>(entry.green),
            static_cast<uint32_t>(entry.blue));
        if (holdsTableColour[bin]) {
            throw std::logic_error("PaletteLookup: two colours of the table share a bin");
        }
        holdsTableColour[bin] = true;
        bins_[bin] = entry.index;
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
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

// The decoders and writers copy what they need out of the fields, so that the
// row loops keep it in registers while they store bytes.

// The usual TrueColor visual (red 0xFF0000, green 0xFF00, blue 0xFF): fixed shifts.
class StandardChannels {
public:
    explicit StandardChannels(const Fields&) {}
    Rgb operator()(uint32_t word) const { return {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF}; }
    static bool Fits(const ScreenImage& layout)
    {
        return layout.redMask == 0x00FF0000 && layout.greenMask == 0x0000FF00 && layout.blueMask == 0x000000FF;
    }
};

// Every channel of 8 bits or more: its top 8 bits, by a shift alone.
class WideChannels {
public:
    explicit WideChannels(const Fields& fields)
        : red_(fields.red.shift), green_(fields.green.shift), blue_(fields.blue.shift)
    {
    }
    Rgb operator()(uint32_t word) const { return {(word >> red_) & 0xFF, (word >> green_) & 0xFF, (word >> blue_) & 0xFF}; }

private:
    uint32_t red_;
    uint32_t green_;
    uint32_t blue_;
};

// Some channel narrower than 8 bits, or missing: widened through its table.
class NarrowChannels {
public:
    explicit NarrowChannels(const Fields& fields) : fields_(fields) {}
    Rgb operator()(uint32_t word) const
    {
        return {Channel(fields_.red, word), Channel(fields_.green, word), Channel(fields_.blue, word)};
    }

private:
    static uint32_t Channel(const ChannelField& field, uint32_t word)
    {
        const uint32_t value = (word >> field.shift) & field.fieldMask;
        return field.narrow ? field.widened[value] : value;
    }
    const Fields& fields_;
};

template <class Decoder>
void ReduceTo24(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    const Decoder decode(fields);
    for (int32_t x = 0; x < pixels; ++x) {
        const Rgb pixel = decode(PixelWord(screenRow, x));
        storeRow[0] = static_cast<uint8_t>(pixel.blue);
        storeRow[1] = static_cast<uint8_t>(pixel.green);
        storeRow[2] = static_cast<uint8_t>(pixel.red);
        storeRow += 3;
    }
}

template <class Decoder>
void ReduceTo16(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    const Decoder decode(fields);
    for (int32_t x = 0; x < pixels; ++x) {
        const Rgb pixel = decode(PixelWord(screenRow, x));
        const uint32_t word = pixel.red >> 3 << 11 | pixel.green >> 2 << 5 | pixel.blue >> 3;
        storeRow[2 * x] = static_cast<uint8_t>(word);
        storeRow[2 * x + 1] = static_cast<uint8_t>(word >> 8);
    }
}

// The palette depths work a run of pixels at a time: first every pixel's bin,
// in a loop the compiler can vectorise, then the bins' entries.
constexpr int32_t kRunLength = 256;

template <class Decoder>
class PaletteRun {
public:
    PaletteRun(const Fields& fields, const uint8_t* screenRow)
        : decode_(fields), entries_(fields.lookup->Bins()), screenRow_(screenRow)
    {
    }

    void Bin(int32_t start, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const Rgb pixel = decode_(PixelWord(screenRow_, start + i));
            bins_[i] = PaletteLookup::BinOf(pixel.red, pixel.green, pixel.blue);
        }
    }
    uint32_t Entry(int32_t i) const { return entries_[bins_[i]]; }

private:
    const Decoder decode_;
    const uint8_t* const entries_;
    const uint8_t* const screenRow_;
    std::array<uint32_t, kRunLength> bins_;
};

template <class Decoder>
void ReduceTo8(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    PaletteRun<Decoder> run(fields, screenRow);
    for (int32_t start = 0; start < pixels; start += kRunLength) {
        const int32_t count = std::min(kRunLength, pixels - start);
        run.Bin(start, count);
        for (int32_t i = 0; i < count; ++i) {
            storeRow[start + i] = static_cast<uint8_t>(run.Entry(i));
        }
    }
}

template <class Decoder>
void ReduceTo4(const Fields& fields, const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels)
{
    PaletteRun<Decoder> run(fields, screenRow);
    for (int32_t start = 0; start < pixels; start += kRunLength) {  // kRunLength is even: runs start on a byte
        const int32_t count = std::min(kRunLength, pixels - start);
        run.Bin(start, count);
        uint8_t* const bytes = storeRow + start / 2;
        int32_t i = 0;
        for (; i + 1 < count; i += 2) {
            bytes[i / 2] = static_cast<uint8_t>(run.Entry(i) << 4 | run.Entry(i + 1));
        }
        if (i < count) {
            bytes[i / 2] = static_cast<uint8_t>(run.Entry(i) << 4 | (bytes[i / 2] & 0x0Fu));
        }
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
      convert_(StandardChannels::Fits(layout)                                          ? ReduceRowFor<StandardChannels>(depth)
              : fields_.red.narrow || fields_.green.narrow || fields_.blue.narrow ? ReduceRowFor<NarrowChannels>(depth)
                                                                                  : ReduceRowFor<WideChannels>(depth))
{
}

}  // namespace velmora
