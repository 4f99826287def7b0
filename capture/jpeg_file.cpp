#include "capture/jpeg_file.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "capture/file_stream.h"
#include "capture/jpeg_codec.h"
#include "platform/platform_error.h"

namespace velmora {

namespace {

// Room for a typical capture at 4 bits a pixel; busier pictures make the
// library move to a larger buffer of its own.
size_t InitialBufferSize(int32_t width, int32_t height)
{
    return 16384 + static_cast<size_t>(width) * static_cast<size_t>(height) / 2;
}

const uint8_t* RgbRow(const void* source, int32_t row, uint8_t* rgb) noexcept
{
    const auto& bitmap = *static_cast<const CaptureBitmap*>(source);
    bitmap.ReadRowRgb(row, {rgb, static_cast<size_t>(bitmap.Width()) * 3});
    return rgb;
}

// A 24-bit store's rows are already blue, green, red: no copy at all.
const uint8_t* StoreRow(const void* source, int32_t row, uint8_t*) noexcept
{
    const auto& bitmap = *static_cast<const CaptureBitmap*>(source);
    return bitmap.Pixels().data() + static_cast<ptrdiff_t>(bitmap.Height() - 1 - row) * bitmap.Stride();
}

const uint8_t* ScreenRow(const void* source, int32_t row, uint8_t*) noexcept
{
    const auto& screen = *static_cast<const ScreenImage*>(source);
    return screen.pixels + static_cast<ptrdiff_t>(row) * screen.bytesPerLine;
}

}  // namespace

std::string JpegErrorMessage(int messageCode)
{
    return "JPEG エラー #" + std::to_string(messageCode);
}

EncodedJpeg EncodedJpeg::Compress(const JpegCompressJob& job)
{
    EncodedJpeg jpeg;
    const size_t initialSize = InitialBufferSize(job.width, job.height);
    jpeg.initialBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(initialSize);
    JpegMemoryOutput output{jpeg.initialBuffer_.get(), initialSize};
    // A buffer the library grew into on the way is lost if it then stops on an
    // error; only running out of memory does that after the first bytes.
    const int messageCode = CompressJpeg(job, output);
    if (messageCode != 0) {
        throw PlatformError(JpegErrorMessage(messageCode));
    }
    if (output.buffer != jpeg.initialBuffer_.get()) {
        jpeg.grownBuffer_.reset(output.buffer);
        jpeg.initialBuffer_.reset();
    }
    jpeg.data_ = output.buffer;
    jpeg.size_ = output.size;
    return jpeg;
}

namespace {

// Hands the compression job for the pixels to `compress`; pixels with nothing
// to encode give no job at all.
template <class Compress>
void WithJob(const CaptureBitmap& bitmap, Compress&& compress)
{
    if (bitmap.Empty()) {
        return;
    }
    const bool storeRows = bitmap.PixelFormat() == ColourDepth::Bits24;
    const auto rowBuffer =
        std::make_unique_for_overwrite<uint8_t[]>(storeRows ? 0 : static_cast<size_t>(bitmap.Width()) * 3);
    compress(JpegCompressJob{bitmap.Width(), bitmap.Height(), storeRows ? StoreRow : RgbRow, &bitmap,
        rowBuffer.get(), storeRows ? JpegRowLayout::Bgr : JpegRowLayout::Rgb});
}

template <class Compress>
void WithJob(const ScreenImage& screen, Compress&& compress)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    compress(JpegCompressJob{screen.width, screen.height, ScreenRow, &screen, nullptr, JpegRowLayout::Bgrx});
}

struct MallocFree {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};

// The output buffer of saved captures, kept from one to the next: captures of
// one size need about the same room, so none pays for fresh pages, and the
// heap does not fragment around a block of megabytes freed after each.
struct KeptOutput {
    std::unique_ptr<unsigned char, MallocFree> buffer;
    size_t capacity = 0;
};

KeptOutput& SavedCaptureOutput()
{
    static KeptOutput kept;
    return kept;
}

// The kept output with room for a capture of the size.
KeptOutput& OutputFor(int32_t width, int32_t height)
{
    KeptOutput& kept = SavedCaptureOutput();
    const size_t wanted = InitialBufferSize(width, height);
    if (kept.capacity < wanted) {
        kept.buffer.reset();
        kept.capacity = 0;
        kept.buffer.reset(static_cast<unsigned char*>(std::malloc(wanted)));
        if (!kept.buffer) {
            throw std::bad_alloc();
        }
        kept.capacity = wanted;
    }
    return kept;
}

// The compressed file, valid until the next call.
std::span<const uint8_t> CompressIntoKeptOutput(const JpegCompressJob& job)
{
    KeptOutput& kept = OutputFor(job.width, job.height);
    JpegMemoryOutput output{kept.buffer.get(), kept.capacity};
    const int messageCode = CompressJpeg(job, output);
    if (messageCode != 0) {
        throw PlatformError(JpegErrorMessage(messageCode));
    }
    if (output.buffer != kept.buffer.get()) {
        // The library moved to a larger buffer of its own, at least this long.
        kept.buffer.reset(output.buffer);
        kept.capacity = output.size;
    }
    return {output.buffer, output.size};
}

template <class Pixels>
std::string SaveEncoded(const Pixels& pixels, FileStream& file)
{
    WithJob(pixels, [&](const JpegCompressJob& job) { file.Write(CompressIntoKeptOutput(job)); });
    return file.Commit();
}

}  // namespace

void PrepareJpegOutput(int32_t width, int32_t height)
{
    KeptOutput& kept = OutputFor(width, height);
    std::memset(kept.buffer.get(), 0, kept.capacity);
}

EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap)
{
    EncodedJpeg jpeg;
    WithJob(bitmap, [&](const JpegCompressJob& job) { jpeg = EncodedJpeg::Compress(job); });
    return jpeg;
}

bool EncodesScreenDirectly(const ScreenImage& screen)
{
    return std::endian::native == std::endian::little && screen.redMask == 0x00FF0000
        && screen.greenMask == 0x0000FF00 && screen.blueMask == 0x000000FF;
}

EncodedJpeg EncodeJpeg(const ScreenImage& screen)
{
    EncodedJpeg jpeg;
    WithJob(screen, [&](const JpegCompressJob& job) { jpeg = EncodedJpeg::Compress(job); });
    return jpeg;
}

std::string SaveJpegFile(const CaptureBitmap& bitmap, FileStream& file)
{
    return SaveEncoded(bitmap, file);
}

std::string SaveJpegFile(const ScreenImage& screen, FileStream& file)
{
    return SaveEncoded(screen, file);
}

}  // namespace velmora
