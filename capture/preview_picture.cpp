/*
 * Reads a saved file into a picture for the preview, with the reader chosen by the file's
 * extension alone. BMP, PNG and ICO files are decoded in full at once, so a damaged one fails in
 * ReadPreviewPicture. For a JPEG only the header is read there, enough to know the size, and the
 * pixels are decoded at the first call of Pixels, which can therefore throw as well. Failures to
 * read or decode are reported as PlatformError.
 */
#include "capture/preview_picture.h"

#include <optional>
#include <string_view>
#include <vector>

#include <QImageReader>

#include "capture/jpeg_codec.h"
#include "capture/jpeg_file.h"
#include "capture/whole_file.h"
#include "platform/platform_error.h"

namespace velmora {

namespace {

// The message with its "%s" standing for the argument.
std::string WithArgument(std::string_view message, std::string_view argument)
{
    // The message must contain "%s", as the literals of both callers do. The argument is appended
    // as it is, so a percent sign in a path has no effect.
    const size_t at = message.find("%s");
    return std::string(message.substr(0, at)).append(argument).append(message.substr(at + 2));
}

std::string CannotOpenMessage(const std::string& path)
{
    return WithArgument("ファイル %s は開けません", path);
}

std::string NoReaderMessage(const std::string& extension)
{
    return WithArgument("拡張子 .%s の画像形式は処理できません", extension);
}

// The characters after the last "." of the file name, as written; empty when
// the name has no "." or ends in one.
std::string ExtensionOf(const std::string& path)
{
    const size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: in "/a.b/shot" the name starts at 5 and the last dot
    // is at 2, so the extension is empty.
    if (dot == std::string::npos || dot < nameStart) {
        return {};
    }
    return path.substr(dot + 1);
}

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::vector<uint8_t> ReadOrThrow(const std::string& path)
{
    std::optional<std::vector<uint8_t>> content = ReadWholeFile(path);
    // Only a failed read throws here; an empty file passes as an empty vector and is left to the
    // readers.
    if (!content) {
        throw PlatformError(CannotOpenMessage(path));
    }
    return std::move(*content);
}

class DecodedPicture : public PreviewPicture {
public:
    explicit DecodedPicture(QImage image) : image_(std::move(image)) {}

    int32_t Width() const override { return image_.width(); }
    int32_t Height() const override { return image_.height(); }
    const QImage& Pixels() override { return image_; }

private:
    QImage image_;
};

// Keeps the compressed bytes until the pixels are first asked for. The size comes from the header,
// or stays 0 by 0 for an empty file.
class JpegPicture : public PreviewPicture {
public:
    explicit JpegPicture(std::vector<uint8_t> data) : data_(std::move(data))
    {
        // An empty file has no header; the decoder reports that at the first paint.
        if (data_.empty()) {
            return;
        }
        JpegHeaderFields header;
        const int messageCode = ReadJpegHeaderFields(data_.data(), data_.size(), header);
        if (messageCode != 0) {
            throw PlatformError(JpegErrorMessage(messageCode));
        }
        width_ = header.width;
        height_ = header.height;
    }

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

    const QImage& Pixels() override
    {
        if (decodeTried_) {
            return decoded_;
        }
        // Set before decoding, so that a broken file throws only once; later calls return the null
        // image instead of trying again.
        decodeTried_ = true;
        const JpegPixelSink sink{&decoded_, PrepareImage};
        const int messageCode = DecompressJpeg(data_.data(), data_.size(), sink);
        if (messageCode != 0) {
            // An error midway can leave the image partly filled; it is dropped so that later calls
            // do not show it.
            decoded_ = QImage();
            throw PlatformError(JpegErrorMessage(messageCode));
        }
        data_ = {};  // the compressed data is no longer needed
        return decoded_;
    }

private:
    // Called from within the decoder's guarded frame, so it must not throw. A null return makes
    // DecompressJpeg stop with the library's out-of-memory code.
    static uint8_t* PrepareImage(void* target, int32_t width, int32_t height, size_t& bytesPerLine) noexcept
    {
        QImage& image = *static_cast<QImage*>(target);
        image = QImage(width, height, QImage::Format_RGB888);
        if (image.isNull()) {
            return nullptr;
        }
        // QImage pads its lines to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels
        // but a step of 16.
        bytesPerLine = static_cast<size_t>(image.bytesPerLine());
        return image.bits();
    }

    std::vector<uint8_t> data_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool decodeTried_ = false;
    QImage decoded_;
};

// Two failures are kept apart: a file that cannot be read gives the cannot-open message, one that
// cannot be decoded gives invalidMessage.
std::unique_ptr<PreviewPicture> ReadImage(const std::string& path, const char* format, const std::string& invalidMessage)
{
    const std::vector<uint8_t> content = ReadOrThrow(path);
    // Qt's default limit (128 MB of pixels) refuses the captures of screens
    // over about 33.5 million pixels; the preview takes whatever a capture
    // wrote, and a picture too large for the memory fails as an invalid one.
    QImageReader::setAllocationLimit(0);
    QImage image;
    if (!image.loadFromData(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())), format)) {
        throw PlatformError(invalidMessage);
    }
    return std::make_unique<DecodedPicture>(std::move(image));
}

}  // namespace

std::unique_ptr<PreviewPicture> ReadPreviewPicture(const std::string& path)
{
    const std::string extension = ExtensionOf(path);
    const std::string kind = LowerCase(extension);
    if (kind == "jpg" || kind == "jpeg") {
        return std::make_unique<JpegPicture>(ReadOrThrow(path));
    }
    if (kind == "bmp") {
        return ReadImage(path, "BMP", "ビットマップイメージが不正です");
    }
    if (kind == "png") {
        return ReadImage(path, "PNG", "PNG イメージが不正です");
    }
    if (kind == "ico") {
        return ReadImage(path, "ICO", CannotOpenMessage(path));
    }
    // Refused by extension, without opening the file.
    if (kind == "emf" || kind == "wmf") {
        throw PlatformError(CannotOpenMessage(path));
    }
    // Names without an extension end up here too. The message shows the extension in its original
    // case, not the lowered one used for comparing.
    throw PlatformError(NoReaderMessage(extension));
}

}  // namespace velmora
