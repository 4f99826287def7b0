#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "capture/zlib_strips.h"

namespace velmora {
namespace {

// The pieces put together, inflated by zlib as one zlib stream (its checksum
// checked); empty when zlib refuses them or finds data after the stream's end.
std::vector<uint8_t> Inflated(const std::vector<std::span<const uint8_t>>& pieces, size_t expectedSize)
{
    std::vector<uint8_t> stream;
    for (const std::span<const uint8_t> piece : pieces) {
        stream.insert(stream.end(), piece.begin(), piece.end());
    }
    std::vector<uint8_t> out(expectedSize + 1);
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) {
        return {};
    }
    inflater.next_in = stream.data();
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&inflater, Z_FINISH);
    const bool whole = status == Z_STREAM_END && inflater.avail_in == 0;
    out.resize(inflater.total_out);
    inflateEnd(&inflater);
    return whole ? out : std::vector<uint8_t>{};
}

// Data of the kinds a screen's rows give: runs of one value, repeats a row
// apart, and noise, mixed in proportions that vary with the seed, so that
// the strips' streams end at every bit of their last byte.
std::vector<uint8_t> MixedData(uint32_t seed, size_t size, size_t row)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    const uint32_t noisePercent = seed % 101;
    for (size_t i = 0; i < size; ++i) {
        if (random() % 100 < noisePercent) {
            data[i] = static_cast<uint8_t>(random());
        } else if (i >= row) {
            data[i] = data[i - row];
        } else {
            data[i] = static_cast<uint8_t>(i / 97);
        }
    }
    return data;
}

// The data compressed into `buffer`, each strip filled from it as asked.
std::vector<std::span<const uint8_t>> Compressed(ZlibStripCompressor& compressor, const std::vector<uint8_t>& data,
    size_t unit, size_t strips, std::vector<uint8_t>& buffer)
{
    buffer.assign(data.size(), 0);
    return compressor.Compress(buffer, unit, strips, [&](size_t first, size_t end) {
        std::copy(data.begin() + static_cast<ptrdiff_t>(first * unit), data.begin() + static_cast<ptrdiff_t>(end * unit),
            buffer.begin() + static_cast<ptrdiff_t>(first * unit));
    });
}

TEST(ZlibStripCompressor, StripsOfAnyDataReadAsOneStream)
{
    constexpr size_t kRow = 301;
    // Small strips, so that many cases run quickly; one compressor for all,
    // as a writer keeps it.
    ZlibStripCompressor compressor(4096);
    std::vector<uint8_t> buffer;
    size_t severalStrips = 0;
    for (uint32_t seed = 0; seed < 64; ++seed) {
        const size_t size = kRow * (14 + seed * 7);
        const std::vector<uint8_t> data = MixedData(seed, size, kRow);
        for (const size_t strips : {size_t{1}, size_t{2}, size_t{3}, size_t{8}}) {
            const std::vector<std::span<const uint8_t>> pieces = Compressed(compressor, data, kRow, strips, buffer);
            // The zlib header, a piece per strip, the checksum.
            EXPECT_LE(pieces.size(), strips + 2);
            severalStrips += pieces.size() > 3 ? 1 : 0;
            EXPECT_EQ(Inflated(pieces, size), data) << "seed " << seed << ", " << strips << " strips";
        }
    }
    EXPECT_GT(severalStrips, 150u);
}

TEST(ZlibStripCompressor, OneRowIsOneStrip)
{
    ZlibStripCompressor compressor(1);
    const std::vector<uint8_t> data{1, 2, 3, 4, 5};
    std::vector<uint8_t> buffer;
    const std::vector<std::span<const uint8_t>> pieces = Compressed(compressor, data, data.size(), 8, buffer);
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(Inflated(pieces, data.size()), data);
}

}  // namespace
}  // namespace velmora
