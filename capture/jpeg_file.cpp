#include "capture/jpeg_file.h"

#include "capture/file_stream.h"
#include "capture/jpeg_codec.h"
#include "platform/platform_error.h"

namespace velmora {

namespace {

// Room for a typical capture at 4 bits a pixel; busier pictures make the
// library move to a larger buffer of its own.
size_t InitialBufferSize(const CaptureBitmap& bitmap)
{
    return 16384 + static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()) / 2;
}

void FillRgbRow(const void* source, int32_t row, uint8_t* rgb) noexcept
{
    const auto& bitmap = *static_cast<const CaptureBitmap*>(source);
    bitmap.ReadRowRgb(row, {rgb, static_cast<size_t>(bitmap.Width()) * 3});
}

}  // namespace

std::string JpegErrorMessage(int messageCode)
{
    return "JPEG エラー #" + std::to_string(messageCode);
}

EncodedJpeg EncodeJpeg(const CaptureBitmap& bitmap)
{
    EncodedJpeg jpeg;
    if (bitmap.Empty()) {
        return jpeg;
    }
    const size_t initialSize = InitialBufferSize(bitmap);
    jpeg.initialBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(initialSize);
    const auto rowBuffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bitmap.Width()) * 3);

    const JpegCompressJob job{bitmap.Width(), bitmap.Height(), FillRgbRow, &bitmap, rowBuffer.get()};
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

void SaveJpegFile(const CaptureBitmap& bitmap, const std::string& path)
{
    FileStream file(path);
    const EncodedJpeg jpeg = EncodeJpeg(bitmap);
    file.Write(jpeg.Bytes());
    file.Close();
}

}  // namespace velmora
