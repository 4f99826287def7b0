#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "capture/capture_bitmap.h"
#include "capture/file_stream.h"
#include "platform/screen_image.h"

namespace velmora {

struct JpegCompressJob;

// Frees a buffer the library allocated, or one of the same kind.
struct MallocFree {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};

// A JPEG file compressed into memory.
class EncodedJpeg {
public:
    EncodedJpeg() = default;

    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    friend EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap);
    friend EncodedJpeg EncodeJpeg(const ScreenImage& screen);
    // Runs the job into a buffer that starts at room for a typical capture.
    static EncodedJpeg Compress(const JpegCompressJob& job);

    std::unique_ptr<unsigned char[]> initialBuffer_;
    std::unique_ptr<unsigned char, MallocFree> grownBuffer_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The bitmap as a baseline JFIF file at quality 90 with the floating-point
// DCT, in the colours its depth left. An empty bitmap gives no data at all.
// Throws PlatformError "JPEG エラー #%d" with the library's message code.
EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap);

// True when the screen's words are blue, green, red, unused in memory, so that
// the encoder can read the screen's rows as they are.
bool EncodesScreenDirectly(const ScreenImage& screen);

// The screen's pixels (in a layout EncodesScreenDirectly accepts) encoded as
// they lie: the same data as EncodeJpeg of a 24-bit bitmap copied from them,
// without that bitmap.
EncodedJpeg EncodeJpeg(const ScreenImage& screen);

// Saves captures as JPEG files. Its output buffer is kept from one capture to
// the next: captures of one size need about the same room, so none pays for
// fresh pages, and the heap does not fragment around a block of megabytes freed
// after each.
class JpegWriter {
public:
    // Encodes the pixels into the file made beforehand, writes the data in one
    // piece and commits the file (a failing encoder or a full disk leaves
    // nothing at its path); returns the path it took. Throws PlatformError.
    std::string Save(const CaptureBitmap& bitmap, FileStream& file);
    std::string Save(const ScreenImage& screen, FileStream& file);

    // Makes the output buffer ready (allocated and its pages touched) for
    // captures of the size, so that the first one costs no more than the later
    // ones. Throws std::bad_alloc.
    void Prepare(int32_t width, int32_t height);

private:
    // Grows the buffer to room for a capture of the size.
    void Reserve(int32_t width, int32_t height);
    // The compressed file, valid until the next call.
    std::span<const uint8_t> Compress(const JpegCompressJob& job);
    template <class Pixels>
    std::string SaveEncoded(const Pixels& pixels, FileStream& file);

    std::unique_ptr<unsigned char, MallocFree> output_;
    size_t capacity_ = 0;
};

// The error the encoder and the decoder report.
std::string JpegErrorMessage(int messageCode);

}  // namespace velmora
