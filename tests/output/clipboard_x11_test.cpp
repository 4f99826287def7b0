#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "capture/clipboard_image.h"
#include "capture_fixture.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

struct XclipResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// Runs xclip while this process's event loop turns, so that it can answer
// xclip's requests for the clipboard it owns.
XclipResult RunXclip(const QStringList& arguments)
{
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    xclip.start("xclip", arguments);
    loop.exec();
    XclipResult result;
    result.finished = xclip.state() == QProcess::NotRunning && xclip.exitStatus() == QProcess::NormalExit;
    if (!result.finished) {
        xclip.kill();
        xclip.waitForFinished();
        return result;
    }
    result.exitCode = xclip.exitCode();
    result.output = xclip.readAllStandardOutput();
    return result;
}

QList<QByteArray> Targets()
{
    const XclipResult result = RunXclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(result.finished);
    return result.exitCode == 0 ? result.output.split('\n') : QList<QByteArray>{};
}

// Another program owning the clipboard, as xclip does when it copies a text.
// Waiting for it either lets this process hear of the change or not.
class OtherOwner {
public:
    enum class Waiting { EventsHandled, EventsHeldBack };

    explicit OtherOwner(const QByteArray& text, Waiting waiting = Waiting::EventsHandled)
    {
        // The window system's notice of the new owner carries its time, which
        // this process must have taken in before it can own the clipboard again.
        bool heard = false;
        const QMetaObject::Connection noticed = QObject::connect(
            QGuiApplication::clipboard(), &QClipboard::changed, [&heard](QClipboard::Mode mode) {
                heard = heard || mode == QClipboard::Clipboard;
            });
        process_.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
        process_.waitForStarted();
        process_.write(text);
        process_.waitForBytesWritten();
        process_.closeWriteChannel();
        QElapsedTimer waited;
        waited.start();
        while (Paste(waiting) != text && waited.elapsed() < 30000) {
            QThread::msleep(20);
        }
        while (waiting == Waiting::EventsHandled && !heard && waited.elapsed() < 30000) {
            QEventLoop events;
            QTimer::singleShot(10, &events, &QEventLoop::quit);
            events.exec();
        }
        QObject::disconnect(noticed);
    }
    ~OtherOwner()
    {
        process_.kill();
        process_.waitForFinished();
    }
    OtherOwner(const OtherOwner&) = delete;
    OtherOwner& operator=(const OtherOwner&) = delete;

private:
    static QByteArray Paste(Waiting waiting)
    {
        if (waiting == Waiting::EventsHandled) {
            return RunXclip({"-selection", "clipboard", "-o"}).output;
        }
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-o"});
        xclip.waitForFinished(5000);
        return xclip.readAllStandardOutput();
    }

    QProcess process_;
};

CaptureBitmap EightBitCapture()
{
    return MakeCapture(ColourDepth::Bits8, 40, 30, [](int32_t x, int32_t y) { return kSixteenColours[(x / 10 + y / 10 * 4) % 16]; });
}

TEST(ClipboardX11, AnotherProgramPastesTheCaptureAsPngOrBmp)
{
    QtClipboard clipboard;
    const CaptureBitmap capture = EightBitCapture();
    const QImage expected = ClipboardImage(capture).convertToFormat(QImage::Format_RGB32);
    // A capture copied earlier, then texts copied in two other programs, the
    // second taking the clipboard from the first.
    CopyToClipboard(capture, clipboard);
    {
        OtherOwner first("text copied first");
        OtherOwner second("text copied before");
        CopyToClipboard(capture, clipboard);
    }

    const QList<QByteArray> targets = Targets();
    EXPECT_TRUE(targets.contains("image/png"));
    EXPECT_TRUE(targets.contains("image/bmp"));
    EXPECT_FALSE(targets.contains("UTF8_STRING")) << "the text copied before is gone";
    EXPECT_FALSE(targets.contains("text/plain"));

    for (const char* format : {"image/png", "image/bmp"}) {
        const XclipResult pasted = RunXclip({"-selection", "clipboard", "-t", format, "-o"});
        ASSERT_TRUE(pasted.finished);
        ASSERT_EQ(pasted.exitCode, 0) << format;
        const QImage image = QImage::fromData(pasted.output).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image, expected) << format << ": the capture's own colours, exactly";
    }
}

TEST(ClipboardX11, ClipboardTakenMeanwhileIsReported)
{
    // Two other programs take the clipboard one after the other while this
    // process handles no events: it still holds the older time, which the
    // window system refuses.
    QtClipboard clipboard;
    CopyToClipboard(EightBitCapture(), clipboard);
    OtherOwner first("first", OtherOwner::Waiting::EventsHeldBack);
    OtherOwner second("second", OtherOwner::Waiting::EventsHeldBack);
    try {
        CopyToClipboard(EightBitCapture(), clipboard);
        FAIL() << "the clipboard was taken";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "クリップボードを開くことができません");
    }
    const XclipResult pasted = RunXclip({"-selection", "clipboard", "-o"});
    EXPECT_EQ(pasted.output, "second") << "the clipboard as it was";
}

TEST(ClipboardX11, EmptyCaptureEmptiesTheClipboard)
{
    QtClipboard clipboard;
    CopyToClipboard(EightBitCapture(), clipboard);
    ASSERT_TRUE(Targets().contains("image/png"));

    CaptureBitmap empty;
    empty.SetPixelFormat(ColourDepth::Bits8);
    CopyToClipboard(empty, clipboard);

    EXPECT_FALSE(Targets().contains("image/png"));
}

}  // namespace
}  // namespace velmora
