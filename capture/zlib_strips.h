#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct libdeflate_compressor;

namespace velmora {

struct DeflateCompressorFree {
    void operator()(libdeflate_compressor* compressor) const;
};

// Compresses data into one zlib stream, in strips on as many of the cores
// this process may run on as the data is worth (at most kMaxStrips): each
// strip is a deflate stream of its own, made by libdeflate, whose last block
// is then marked as not the last and followed by an empty stored block, so
// that the strips read as one stream. On one core the data is one strip. Its
// compressors and buffers are kept from one call to the next.
class ZlibStripCompressor {
public:
    static constexpr size_t kMaxStrips = 8;
    // Smaller strips would spend more on their own threads and tables than
    // they save.
    static constexpr size_t kMinStripBytes = size_t{1} << 20;

    explicit ZlibStripCompressor(size_t minStripBytes = kMinStripBytes) : minStripBytes_(minStripBytes) {}

    // The stream of the data as pieces to write one after the other, valid
    // until the next call. `strips` is how many strips to cut the data into
    // at most, none smaller than the minimum strip; each starts at a multiple of `unit` bytes (a row), so that no
    // row is cut. Throws std::bad_alloc, or std::logic_error should the
    // library's stream not be the one it documents.
    std::vector<std::span<const uint8_t>> Compress(std::span<const uint8_t> data, size_t unit, size_t strips);

    // The cores this process may run on, for `strips`.
    static size_t UsableCores();

private:
    struct Strip {
        std::unique_ptr<libdeflate_compressor, DeflateCompressorFree> compressor;
        std::vector<uint8_t> stream;
        uint32_t adler = 1;
    };

    size_t minStripBytes_;
    std::vector<Strip> strips_;
    std::vector<uint8_t> trailer_;
};

}  // namespace velmora
