#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "capture/capture_bitmap.h"

namespace velmora {

// A JPEG file compressed into memory.
class EncodedJpeg {
public:
    EncodedJpeg() = default;

    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    friend EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap);

    struct FreeDeleter {
        void operator()(unsigned char* buffer) const { std::free(buffer); }
    };

    std::unique_ptr<unsigned char[]> initialBuffer_;
    std::unique_ptr<unsigned char, FreeDeleter> grownBuffer_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The bitmap as a baseline JFIF file at quality 90 with the floating-point
// DCT, in the colours its depth left. An empty bitmap gives no data at all.
// Throws PlatformError "JPEG エラー #%d" with the library's message code.
EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap);

// Creates the file (an existing one is replaced), then encodes the bitmap and
// writes the data in one piece. When encoding fails the file stays, empty.
// Throws PlatformError.
void SaveJpegFile(const CaptureBitmap& bitmap, const std::string& path);

// The error the encoder and the decoder report.
std::string JpegErrorMessage(int messageCode);

}  // namespace velmora
