#pragma once

#include <cstdint>
#include <functional>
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
    static constexpr size_t kMaxStrips = 16;
    // Smaller strips would spend more on their own threads and tables than
    // they save.
    static constexpr size_t kMinStripBytes = size_t{1} << 20;

    explicit ZlibStripCompressor(size_t minStripBytes = kMinStripBytes) : minStripBytes_(minStripBytes) {}

    // Makes the units [first, end) of the data (rows of `unit` bytes), in the
    // thread that then compresses them.
    using Fill = std::function<void(size_t first, size_t end)>;

    // The stream of the data, a whole number of units long, as pieces to
    // write one after the other, valid until the next call. `strips` is how
    // many strips to cut the data into at most, none smaller than the
    // minimum strip and none cutting a unit; `fill` makes each strip's data
    // first. Throws what `fill` throws, std::bad_alloc, or std::logic_error
    // should the library's stream not be the one it documents.
    std::vector<std::span<const uint8_t>> Compress(std::span<uint8_t> data, size_t unit, size_t strips,
                                                   const Fill& fill);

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
