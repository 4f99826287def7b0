#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// The libjpeg calls themselves, each run in a frame of its own that the
// library's error exit jumps back to. Nothing in these frames has a destructor,
// so the jump skips no clean-up; every function returns 0 on success or the
// library's message code of the error that stopped it. Warnings are ignored.

// How the rows handed to the encoder hold a pixel.
enum class JpegRowLayout {
    Rgb,   // red, green, blue
    Bgr,   // blue, green, red: a 24-bit store's rows
    Bgrx,  // blue, green, red, unused: the usual 32-bit screen words in memory
};

// Compression of rows handed over from the top row down, into memory. The
// layout changes no output byte: the library converts each to YCbCr alike.
struct JpegCompressJob {
    int32_t width = 0;
    int32_t height = 0;
    // The row `row` (0 the top row): rows the source holds in the job's order
    // are handed over where they lie, others are made in rowBuffer. Must not throw.
    const uint8_t* (*row)(const void* source, int32_t row, uint8_t* rowBuffer) noexcept = nullptr;
    const void* source = nullptr;
    uint8_t* rowBuffer = nullptr;  // a row's bytes in the layout, when the source makes rows
    JpegRowLayout layout = JpegRowLayout::Rgb;
};

// The in-memory destination. On entry, an initial buffer of the caller's; the
// library replaces it by a larger one of its own (malloc) when the data
// outgrows it. On success `buffer` and `size` hold the compressed file.
struct JpegMemoryOutput {
    unsigned char* buffer = nullptr;
    // libjpeg's size type: 32 bits on Windows, far more than a capture's JPEG takes.
    unsigned long size = 0;
};

int CompressJpeg(const JpegCompressJob& job, JpegMemoryOutput& output) noexcept;

struct JpegHeaderFields {
    int32_t width = 0;
    int32_t height = 0;
};

int ReadJpegHeaderFields(const uint8_t* data, size_t size, JpegHeaderFields& header) noexcept;

// Where decoded RGB rows go: `prepare` is called once the output size is known
// and returns the first row's address and the distance between rows, or
// nullptr when no room can be made; it must not throw.
struct JpegPixelSink {
    void* target = nullptr;
    uint8_t* (*prepare)(void* target, int32_t width, int32_t height, size_t& bytesPerLine) noexcept = nullptr;
};

// Full-size decoding into RGB with the floating-point inverse DCT and block
// smoothing on.
int DecompressJpeg(const uint8_t* data, size_t size, const JpegPixelSink& sink) noexcept;

}  // namespace velmora
