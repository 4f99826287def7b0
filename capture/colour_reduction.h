#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora {

// The colour-table entry for every 24-bit colour, by one table lookup.
//
// The rule: the colour cube is cut into bins of 4 x 4 x 4 colours. A colour
// goes to the entry nearest to the centre of its bin, "nearest" being the
// squared Euclidean distance in RGB with ties going to the lower index; but a
// bin that holds a colour of the table goes to that colour's entry (the first,
// where the table holds it twice), so every table colour keeps its own entry.
// A colour thus lands at most 3 * sqrt(3), about 5.2 levels, farther from its
// entry than from its nearest one. No bin may hold two different colours of the table.
class PaletteLookup {
public:
    // Throws std::logic_error for an empty table, or one with two different
    // colours in one bin.
    explicit PaletteLookup(std::span<const PaletteEntry> table);

    static constexpr uint32_t kBinBits = 6;
    static constexpr uint32_t kBinShift = 8 - kBinBits;

    static uint32_t BinOf(uint32_t red, uint32_t green, uint32_t blue)
    {
        return (red >> kBinShift) << (2 * kBinBits) | (green >> kBinShift) << kBinBits | (blue >> kBinShift);
    }
    // One entry a bin, to index with BinOf.
    const uint8_t* Bins() const { return bins_.data(); }
    uint8_t Index(uint8_t red, uint8_t green, uint8_t blue) const { return bins_[BinOf(red, green, blue)]; }

private:
    std::vector<uint8_t> bins_;
};

// Built on first use, then shared by every capture.
const PaletteLookup& HalftoneLookup();
const PaletteLookup& SixteenColourLookup();

// Where one colour channel sits in a screen pixel word, from the visual's mask.
struct ChannelField {
    explicit ChannelField(uint32_t mask);

    uint32_t shift = 0;      // right shift that brings the field, or its top 8 bits, to bit 0
    uint32_t fieldMask = 0;  // the field after the shift: 0xFF for fields of 8 bits or more
    bool narrow = false;     // fewer than 8 bits: widened through `widened`
    std::array<uint8_t, 128> widened{};  // a narrow field's value repeated down to 8 bits
};

// Reduces rows of a 32-bit screen image to rows of a bitmap store at one depth:
// each pixel by itself, in one pass from the screen row into the store row.
// 16 bits keep the top 5, 6 and 5 bits of red, green and blue; 8 and 4 bits
// take the entry that the halftone or the sixteen-colour lookup gives.
class RowReducer {
public:
    // The channel masks are the image's (its visual's).
    RowReducer(ColourDepth depth, const ScreenImage& layout);

    // Writes the first `pixels` pixels of storeRow from the 32-bit words of
    // screenRow; at 4 bits a final odd pixel keeps the low half of its byte.
    void Reduce(const uint8_t* screenRow, uint8_t* storeRow, int32_t pixels) const
    {
        convert_(fields_, screenRow, storeRow, pixels);
    }

    struct Fields {
        ChannelField red;
        ChannelField green;
        ChannelField blue;
        const PaletteLookup* lookup;
    };

private:
    using Convert = void (*)(const Fields&, const uint8_t*, uint8_t*, int32_t);

    Fields fields_;
    Convert convert_;
};

}  // namespace velmora
