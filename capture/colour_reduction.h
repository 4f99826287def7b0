#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora {

// The colour-table entry nearest to every 24-bit colour, looked up rather than
// searched. "Nearest" is the squared Euclidean distance in RGB, ties going to
// the lower index, so a colour that stands in the table keeps its own (first)
// entry. The answer is exact for every colour, not only for a quantised one.
class PaletteLookup {
public:
    explicit PaletteLookup(std::span<const PaletteEntry> table);

    uint8_t Index(uint8_t red, uint8_t green, uint8_t blue) const
    {
        const uint32_t cell = (uint32_t{red} >> kCellShift) << (2 * kCellBits)
            | (uint32_t{green} >> kCellShift) << kCellBits | (uint32_t{blue} >> kCellShift);
        const uint32_t inCell = (uint32_t{red} & kInCellMask) << (2 * kCellShift)
            | (uint32_t{green} & kInCellMask) << kCellShift | (uint32_t{blue} & kInCellMask);
        return blocks_[cellBlocks_[cell] + inCell];
    }

private:
    // The colour cube is cut into cells of 8 x 8 x 8 colours. A cell that only
    // one entry can be nearest to shares that entry's uniform block; any other
    // cell has a block of its own with the answer for each of its colours.
    static constexpr uint32_t kCellBits = 5;
    static constexpr uint32_t kCellShift = 8 - kCellBits;
    static constexpr uint32_t kInCellMask = (1u << kCellShift) - 1;
    static constexpr uint32_t kCellSide = 1u << kCellShift;
    static constexpr uint32_t kCellVolume = kCellSide * kCellSide * kCellSide;

    std::vector<uint32_t> cellBlocks_;
    std::vector<uint8_t> blocks_;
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
// take the nearest entry of the halftone or the sixteen-colour table.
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
