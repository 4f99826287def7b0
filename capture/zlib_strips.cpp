#include "capture/zlib_strips.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include <libdeflate.h>
#include <zlib.h>

namespace velmora {

namespace {

// libdeflate's level 4 is about the size of zlib's level 6 at a quarter of its
// time on screen pictures (see the benchmarks in bench/).
constexpr int kCompressionLevel = 4;
// A zlib header: deflate with a 32 KiB window, the default level, no dictionary.
constexpr std::array<uint8_t, 2> kZlibHeader{0x78, 0x9C};
// An empty stored block (once its three header bits are in place) ends a
// strip on a byte, as a flush of zlib's does.
constexpr std::array<uint8_t, 4> kEmptyStoredBlock{0x00, 0x00, 0xFF, 0xFF};

// Where a block's header starts: its first bit (BFINAL) is bit `bit` of byte `byte`.
struct BitPosition {
    size_t byte = 0;
    int bit = 0;
};

// The position right after the bytes zlib has taken, `unused` bits of the last one unread.
BitPosition PositionAfter(size_t taken, int unused)
{
    return unused == 0 ? BitPosition{taken, 0} : BitPosition{taken - 1, 8 - unused};
}

// Makes a whole deflate stream one that another can follow: its last block's
// BFINAL bit cleared, then an empty stored block, byte-aligned. zlib's inflate
// stops at each block's end (Z_BLOCK) and tells how many bits of the last byte
// it left, which gives where the last block starts and where the stream ends.
void MakeFollowable(std::vector<uint8_t>& stream)
{
    z_stream inflater{};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) {
        throw std::bad_alloc();
    }
    std::array<uint8_t, 1 << 15> discard{};
    inflater.next_in = stream.data();
    inflater.avail_in = static_cast<uInt>(stream.size());
    BitPosition lastBlock;
    std::optional<int> unusedAtEnd;
    int status = Z_OK;
    while (status == Z_OK) {
        inflater.next_out = discard.data();
        inflater.avail_out = static_cast<uInt>(discard.size());
        status = inflate(&inflater, Z_BLOCK);
        // After a block's end the next header is not read yet, so the "last
        // block" flag is still the ended block's; the bits left of the last
        // byte taken are then fewer than eight.
        const bool afterBlock = (inflater.data_type & 128) != 0;
        const bool lastEnded = (inflater.data_type & 64) != 0;
        const int unused = inflater.data_type & 7;
        if (status == Z_OK && afterBlock && !lastEnded) {
            lastBlock = PositionAfter(stream.size() - inflater.avail_in, unused);
        } else if (status == Z_OK && afterBlock) {
            unusedAtEnd = unused;
        }
    }
    const bool whole = status == Z_STREAM_END && inflater.avail_in == 0 && unusedAtEnd.has_value();
    inflateEnd(&inflater);
    if (!whole) {
        throw std::logic_error("libdeflate's strip is not one whole deflate stream");
    }
    stream[lastBlock.byte] = static_cast<uint8_t>(stream[lastBlock.byte] & ~(1u << lastBlock.bit));
    // The stored block's three header bits are zeros: in the padding of the
    // last byte where it has room for them, else in a byte of their own.
    if (*unusedAtEnd < 3) {
        stream.push_back(0);
    }
    stream.insert(stream.end(), kEmptyStoredBlock.begin(), kEmptyStoredBlock.end());
}

}  // namespace

void DeflateCompressorFree::operator()(libdeflate_compressor* compressor) const
{
    libdeflate_free_compressor(compressor);
}

std::vector<std::span<const uint8_t>> ZlibStripCompressor::Compress(std::span<uint8_t> data, size_t unit,
                                                                    size_t strips, const Fill& fill)
{
    const size_t units = data.size() / unit;
    const size_t count = std::clamp<size_t>(std::min({strips, kMaxStrips, data.size() / minStripBytes_}), 1,
                                            std::max<size_t>(units, 1));
    while (strips_.size() < count) {
        Strip strip;
        strip.compressor.reset(libdeflate_alloc_compressor(kCompressionLevel));
        if (!strip.compressor) {
            throw std::bad_alloc();
        }
        strips_.push_back(std::move(strip));
    }
    // Strip i covers the units [units * i / count, units * (i + 1) / count).
    const auto firstUnit = [&](size_t i) { return units * i / count; };
    const auto stripData = [&](size_t i) {
        return data.subspan(firstUnit(i) * unit, (firstUnit(i + 1) - firstUnit(i)) * unit);
    };
    const auto compressStrip = [&](size_t i) {
        fill(firstUnit(i), firstUnit(i + 1));
        Strip& strip = strips_[i];
        const std::span<const uint8_t> input = stripData(i);
        const size_t bound = libdeflate_deflate_compress_bound(strip.compressor.get(), input.size());
        // A strip's stream grows by at most five bytes afterwards.
        strip.stream.resize(bound + 5);
        const size_t size = libdeflate_deflate_compress(strip.compressor.get(), input.data(), input.size(),
                                                        strip.stream.data(), bound);
        if (size == 0) {
            throw std::logic_error("libdeflate_deflate_compress: the stream did not fit its bound");
        }
        strip.stream.resize(size);
        if (i + 1 < count) {
            MakeFollowable(strip.stream);
        }
        strip.adler = libdeflate_adler32(1, input.data(), input.size());
    };

    std::vector<std::exception_ptr> failures(count);
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(count - 1);
        for (size_t i = 1; i < count; ++i) {
            helpers.emplace_back([&, i] {
                try {
                    compressStrip(i);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            });
        }
        try {
            compressStrip(0);
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    uLong adler = strips_[0].adler;
    for (size_t i = 1; i < count; ++i) {
        adler = adler32_combine(adler, strips_[i].adler, static_cast<z_off_t>(stripData(i).size()));
    }
    trailer_ = {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16), static_cast<uint8_t>(adler >> 8),
                static_cast<uint8_t>(adler)};
    std::vector<std::span<const uint8_t>> pieces{kZlibHeader};
    for (size_t i = 0; i < count; ++i) {
        pieces.emplace_back(strips_[i].stream);
    }
    pieces.emplace_back(trailer_);
    return pieces;
}

}  // namespace velmora
