// The screen of a bare compositor of the test's own: one that gives its
// output's frames, and one that offers wlr-screencopy but never gives a frame.
#include "platform/wayland/wayland_screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// The compositor on a runtime folder of its own, the one this process's
// connections reach.
class BareCompositor {
public:
    explicit BareCompositor(const QStringList& arguments)
    {
        EXPECT_TRUE(runtime_.isValid());
        // The XDG base directory specification wants the runtime folder accessible to its owner
        // alone.
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set before the start, so that the child process inherits the same runtime folder that
        // this process connects through later.
        EXPECT_EQ(setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1), 0);
        process_.start(VELMORA_BARE_COMPOSITOR, arguments);
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        // The first line the compositor prints is taken as its display's name, so the wait above
        // must come first. Trimming drops the line end, which would otherwise become part of the
        // name.
        EXPECT_EQ(setenv("WAYLAND_DISPLAY", process_.readLine().trimmed().constData(), 1), 0);
    }
    ~BareCompositor()
    {
        // Asks the process to end and gives it up to 5 s, while the runtime folder still exists.
        process_.terminate();
        process_.waitForFinished(5000);
    }
    BareCompositor(const BareCompositor&) = delete;
    BareCompositor& operator=(const BareCompositor&) = delete;

private:
    // Declared before process_ and so destroyed after it: the folder goes last.
    QTemporaryDir runtime_;
    QProcess process_;
};

TEST(WaylandScreenTest, EachCaptureOfTheOneOutputIsItsLatestFrameAsTheCompositorCopiedIt)
{
    const BareCompositor compositor({"--output", "64x48", "--screencopy"});
    const std::unique_ptr<WaylandScreen> screen = WaylandScreen::Connect();
    const uint8_t* firstPixels = nullptr;
    for (uint32_t frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        ScreenRect layout;
        const ScreenImage image = screen->Capture(layout);
        EXPECT_EQ(layout, (ScreenRect{0, 0, 64, 48}));
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 48);
        // The compositor's rows, longer than the picture's.
        ASSERT_EQ(image.bytesPerLine, 64 * 4 + 16);
        // Mismatches are counted and checked once, so a wrong picture gives one failure rather
        // than up to 64 * 48 = 3072.
        int wrong = 0;
        for (uint32_t y = 0; y < 48; ++y) {
            for (uint32_t x = 0; x < 64; ++x) {
                uint32_t word = 0;
                std::memcpy(&word, image.pixels + y * static_cast<uint32_t>(image.bytesPerLine) + x * 4, sizeof word);
                // The low 24 bits hold frame, row and column: frame 2, y 3, x 5 must read
                // 0x020305. The top byte is masked out and may hold anything. With the frame
                // number in each pixel, a second capture that returned the first picture again
                // would fail.
                wrong += (word & 0xFFFFFF) != (frame << 16 | y << 8 | x);
            }
        }
        EXPECT_EQ(wrong, 0);
        if (frame == 1) {
            firstPixels = image.pixels;
        } else {
            EXPECT_EQ(image.pixels, firstPixels) << "the first capture's buffer was not kept for the second";
        }
    }
}

TEST(WaylandScreenTest, ACompositorThatNeverGivesTheFrameIsReportedNotWaitedFor)
{
    const BareCompositor compositor({"--output", "64x48", "--stalled-screencopy"});
    const std::unique_ptr<WaylandScreen> screen = WaylandScreen::Connect();
    // The stall shows only in the capture itself: until then no problem is reported and the
    // output's size is known.
    EXPECT_EQ(screen->CaptureProblem(), "");
    EXPECT_EQ(screen->Layout().right, 64);
    ScreenRect layout;
    try {
        screen->Capture(layout);
        ADD_FAILURE() << "a picture came";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "Wayland のコンポジタが 2 秒以内に応答しなかったため、画面を読み取れません");
    }
}

}  // namespace
}  // namespace velmora
