/*
 * Asks KWin for a picture over D-Bus and receives its pixels through a pipe. Take sends the pipe's
 * writing end with the call, RawPictureOf checks the description in the reply, and ScreenPixelsOf
 * presents the bytes read as 32-bit words. The call and the reading share one deadline. The
 * returned image points into raw_ or converted_, which the next picture overwrites.
 */
#include "platform/kwin/kwin_screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include "platform/file_descriptor.h"
#include "platform/kwin/pipe_reading.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

const char kService[] = "org.kde.KWin.ScreenShot2";
const char kPath[] = "/org/kde/KWin/ScreenShot2";
const char kInterface[] = "org.kde.KWin.ScreenShot2";
const char kNotInTime[] = "KWin が時間内に画面を渡しませんでした";
// More than any screen holds: a larger reply is a fault, not a picture.
constexpr size_t kLargestPicture = size_t{1} << 30;

PlatformError NoPicture()
{
    return PlatformError("KWin が読み取れない形式で画面を渡しました");
}

PlatformError Refusal(const QDBusMessage& reply)
{
    if (reply.errorName() == "org.kde.KWin.ScreenShot2.Error.NoAuthorized") {
        return PlatformError(
            "KWin が画面の取り込みを許可しませんでした。KWin はインストールされたデスクトップエントリが許すプログラムにだけ"
            "画面を渡します: Velmora をインストールし (cmake --install、またはパッケージ)、インストールされた velmora を"
            "起動してください");
    }
    if (reply.errorName() == "org.freedesktop.DBus.Error.NoReply") {
        return PlatformError(kNotInTime);
    }
    return PlatformError("KWin が画面を渡しませんでした: " + reply.errorMessage().toStdString());
}

// Pixels whose 32-bit words hold the colours under ScreenImage's masks.
bool HasScreenWords(QImage::Format format)
{
    // The three formats keep red, green and blue in the same bits and differ in the meaning of the
    // top byte, so their pixels can be used without conversion.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

RawPicture RawPictureOf(const QVariantMap& results)
{
    // Gathers the outcome of all four lookups, so one test afterwards covers them. A missing or
    // non-numeric entry clears it, and so does 0, which as a format is QImage's invalid one.
    bool numbers = true;
    const auto number = [&](const char* key) {
        bool ok = false;
        const qlonglong value = results.value(key).toLongLong(&ok);
        numbers = numbers && ok && value > 0 && value <= INT32_MAX;
        return static_cast<int32_t>(value);
    };
    RawPicture picture{number("width"), number("height"), number("stride"),
                       static_cast<QImage::Format>(number("format"))};
    // The format has to be known to lie within QImage's range before toPixelFormat is asked about
    // it below.
    if (results.value("type").toString() != "raw" || !numbers || picture.format >= QImage::NImageFormats) {
        throw NoPicture();
    }
    // The bits of a row rounded up to whole bytes: 100 pixels of 24 bits need 300 bytes, 3 pixels
    // of 1 bit need one. A longer stride is padding; a shorter one would let the last row be read
    // past the end of the buffer.
    const auto rowBytes = (static_cast<size_t>(picture.width) * QImage::toPixelFormat(picture.format).bitsPerPixel() + 7) / 8;
    if (static_cast<size_t>(picture.stride) < rowBytes || picture.Size() > kLargestPicture) {
        throw NoPicture();
    }
    return picture;
}

ScreenImage ScreenPixelsOf(const RawPicture& picture, const uint8_t* bytes, QImage& converted)
{
    ScreenImage image;
    image.width = picture.width;
    image.height = picture.height;
    if (HasScreenWords(picture.format)) {
        // Nothing is copied here: the image is good only while the caller keeps the bytes.
        image.pixels = bytes;
        image.bytesPerLine = picture.stride;
        return image;
    }
    // The inner QImage only wraps the bytes. The conversion writes to memory of its own, because a
    // picture already in RGB32 has returned above, so the result does not depend on the bytes
    // afterwards.
    converted = QImage(bytes, picture.width, picture.height, picture.stride, picture.format)
                    .convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) {
        throw NoPicture();
    }
    image.pixels = converted.constBits();
    image.bytesPerLine = static_cast<int32_t>(converted.bytesPerLine());
    return image;
}

KWinScreenshots::KWinScreenshots(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenImage KWinScreenshots::Workspace()
{
    return Take("CaptureWorkspace", {});
}

ScreenImage KWinScreenshots::Area(const ScreenRect& area)
{
    // D-Bus matches argument types exactly: CaptureArea takes a signed position and an unsigned
    // size, hence the casts.
    return Take("CaptureArea", {area.left, area.top, static_cast<uint>(area.Width()), static_cast<uint>(area.Height())});
}

ScreenImage KWinScreenshots::Take(const QString& method, QVariantList arguments)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
    int ends[2];
    // With O_CLOEXEC a program started meanwhile does not inherit the writing end, which would
    // hold the pipe open after KWin is done.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw PlatformError(std::string("KWin から画面を受け取る用意ができません: ") + std::strerror(errno));
    }
    const FileDescriptor reading(ends[0]);
    QDBusMessage reply;
    {
        // Every copy of the writing end is closed when this ends: KWin's is
        // then the only one, and the pipe ends with KWin's picture.
        const FileDescriptor writing(ends[1]);
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        arguments << QVariantMap{{"native-resolution", true}}
                  << QVariant::fromValue(QDBusUnixFileDescriptor(writing.Get()));
        call.setArguments(arguments);
        // QDBusUnixFileDescriptor holds a duplicate of the descriptor, and this list outlives the
        // block. Left in it, the duplicate would keep the pipe open, and a picture cut short would
        // show as a timeout instead of an early end.
        arguments.clear();
        reply = bus_.call(call, QDBus::Block, kAnswerMilliseconds);
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw Refusal(reply);
    }
    const RawPicture picture = RawPictureOf(qdbus_cast<QVariantMap>(reply.arguments().value(0)));
    // The size is known only from the reply, so the reply comes first. A pipe holds far less than
    // a screen, so KWin can finish writing only while the bytes are being read here.
    raw_.resize(picture.Size());
    switch (const PipeFill fill = ReadExactly(reading.Get(), raw_, deadline); fill.outcome) {
    case PipeFill::Outcome::Full:
        break;
    case PipeFill::Outcome::TimedOut:
        throw PlatformError(kNotInTime);
    case PipeFill::Outcome::EndedEarly:
        throw PlatformError("KWin が画面を途中までしか渡しませんでした");
    case PipeFill::Outcome::Failed:
        throw PlatformError(std::string("KWin から画面を受け取れません: ") + std::strerror(fill.error));
    }
    return ScreenPixelsOf(picture, raw_.data(), converted_);
}

}  // namespace velmora
