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

namespace {

void CompressOrThrow(const JpegCompressJob& job, JpegMemoryOutput& output)
{
    const int messageCode = CompressJpeg(job, output);
    if (messageCode != 0) {
        throw PlatformError(JpegErrorMessage(messageCode));
    }
}

}  // namespace

EncodedJpeg EncodedJpeg::Compress(const JpegCompressJob& job)
{
    EncodedJpeg jpeg;
    const size_t initialSize = InitialBufferSize(job.width, job.height);
    jpeg.initialBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(initialSize);
    JpegMemoryOutput output{jpeg.initialBuffer_.get(), static_cast<unsigned long>(initialSize)};
    // A buffer the library grew into on the way is lost if it then stops on an
    // error; only running out of memory does that after the first bytes.
    CompressOrThrow(job, output);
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

}  // namespace

void JpegWriter::Reserve(int32_t width, int32_t height)
{
    const size_t wanted = InitialBufferSize(width, height);
    if (capacity_ < wanted) {
        output_.reset();
        capacity_ = 0;
        output_.reset(static_cast<unsigned char*>(std::malloc(wanted)));
        if (!output_) {
            throw std::bad_alloc();
        }
        capacity_ = wanted;
    }
}

std::span<const uint8_t> JpegWriter::Compress(const JpegCompressJob& job)
{
    Reserve(job.width, job.height);
    JpegMemoryOutput output{output_.get(), static_cast<unsigned long>(capacity_)};
    CompressOrThrow(job, output);
    if (output.buffer != output_.get()) {
        // The library moved to a larger buffer of its own, at least this long.
        output_.reset(output.buffer);
        capacity_ = output.size;
    }
    return {output.buffer, output.size};
}

template <class Pixels>
std::string JpegWriter::SaveEncoded(const Pixels& pixels, FileStream& file)
{
    WithJob(pixels, [&](const JpegCompressJob& job) { file.Write(Compress(job)); });
    return file.Commit();
}

std::string JpegWriter::Save(const CaptureBitmap& bitmap, FileStream& file)
{
    return SaveEncoded(bitmap, file);
}

std::string JpegWriter::Save(const ScreenImage& screen, FileStream& file)
{
    return SaveEncoded(screen, file);
}

void JpegWriter::Prepare(int32_t width, int32_t height)
{
    Reserve(width, height);
    std::memset(output_.get(), 0, capacity_);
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

}  // namespace velmora
