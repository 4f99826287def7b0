// The screen of a compositor that offers wlr-screencopy but never gives a
// frame: the capture ends with a message instead of waiting for it.
#include "platform/wayland/wayland_screen.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

TEST(WaylandScreenTest, ACompositorThatNeverGivesTheFrameIsReportedNotWaitedFor)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1), 0);
    QProcess compositor;
    compositor.start(VELMORA_BARE_COMPOSITOR, {"--output", "64x48", "--stalled-screencopy"});
    ASSERT_TRUE(compositor.waitForReadyRead(10000));
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", compositor.readLine().trimmed().constData(), 1), 0);

    const std::unique_ptr<WaylandScreen> screen = WaylandScreen::Connect();
    EXPECT_EQ(screen->CaptureProblem(), "");
    EXPECT_EQ(screen->Layout().right, 64);
    ScreenRect layout;
    try {
        screen->Capture(layout);
        ADD_FAILURE() << "a picture came";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "Wayland のコンポジタが 2 秒以内に応答しなかったため、画面を読み取れません");
    }
    compositor.terminate();
    compositor.waitForFinished(5000);
}

}  // namespace
}  // namespace velmora
