// The real program in Wayland sessions whose compositor lets no client read
// the screen, with and without the desktop's Screenshot portal; its window on
// the virtual X display, where the tests see it.
#include <filesystem>
#include <string>

#include <QImage>
#include <QProcess>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"
#include "tests/wayland/fake_portal_picture.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

const std::string kNoCaptureText =
    "このデスクトップは画面を読み取る方法 (wlr-screencopy、スクリーンショットのポータル) を "
    "Velmora に提供していないため、キャプチャできません";
const std::string kNoCapturePath = "Velmora|error|" + kNoCaptureText + ".";

class BareCompositorEndToEnd : public testing::Test {
protected:
    // Starts the compositor, with one output of the fake portal's picture size.
    void StartCompositor()
    {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        compositor.setProcessEnvironment(environment);
        compositor.start(VELMORA_BARE_COMPOSITOR, {"--output", "640x480"});
        ASSERT_TRUE(compositor.waitForReadyRead(10000));
        socket = QString::fromUtf8(compositor.readLine()).trimmed().toStdString();
        home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    }
    std::unique_ptr<VelmoraProcess> StartVelmora()
    {
        return std::make_unique<VelmoraProcess>(
            home, display, std::map<std::string, std::string>{{"WAYLAND_DISPLAY", socket},
                                                              {"XDG_RUNTIME_DIR", runtime.path().toStdString()}});
    }
    static FinishedRun Capture(const char* target)
    {
        QProcess request;
        request.start(VELMORA_EXECUTABLE, {"--capture", target});
        EXPECT_TRUE(request.waitForFinished(30000));
        return {request.exitCode(), request.readAllStandardError().toStdString()};
    }
    void TearDown() override
    {
        compositor.terminate();
        compositor.waitForFinished(5000);
    }

    PrivateSessionBus bus;
    TestDisplay display;
    VelmoraHome home;
    QTemporaryDir runtime;
    QProcess compositor;
    std::string socket;
};

TEST_F(BareCompositorEndToEnd, WithoutAPortalTheStartAndEveryCaptureSaySoAndNothingIsSaved)
{
    StartCompositor();
    const std::unique_ptr<VelmoraProcess> velmora = StartVelmora();
    ASSERT_TRUE(WaitUntil([&] { return home.Messages().size() == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(home.Messages().front(), kNoCapturePath);
    ASSERT_TRUE(velmora->WaitForOtherWindows(1));
    ASSERT_TRUE(display.Activate(velmora->OtherWindows().front()));
    display.TapKey(XK_Return);
    ASSERT_TRUE(velmora->WaitForMainWindow());

    // A key binding or a script is told that nothing was saved, and why.
    const FinishedRun refused = Capture("full");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "velmora: " + kNoCaptureText + "\n");
    ASSERT_TRUE(WaitUntil([&] { return home.Messages().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(home.Messages().back(), kNoCapturePath);
    std::error_code error;
    EXPECT_TRUE(fs::is_empty(home.Captures(), error) || !fs::exists(home.Captures()));
}

TEST_F(BareCompositorEndToEnd, WithThePortalTheWholeScreenIsThePortalsPicture)
{
    QTemporaryDir shots;
    QProcess portal;
    portal.start(VELMORA_FAKE_SCREENSHOT_PORTAL, {shots.path()});
    ASSERT_TRUE(portal.waitForReadyRead(10000));
    StartCompositor();
    const std::unique_ptr<VelmoraProcess> velmora = StartVelmora();
    ASSERT_TRUE(velmora->WaitForMainWindow());
    EXPECT_TRUE(home.Messages().empty());

    const FinishedRun request = Capture("full");
    EXPECT_EQ(request.exitCode, 0) << request.err;
    // Told once the file is saved, not before.
    const fs::path saved = home.Captures() / "capt_001.BMP";
    const uintmax_t size = 54 + 640 * 3 * 480;
    std::error_code error;
    ASSERT_EQ(fs::file_size(saved, error), size) << error.message();
    EXPECT_TRUE(QImage(QString::fromStdString(saved.string())).convertToFormat(QImage::Format_RGB32) ==
                FakePortalPicture());
    // The portal's file is gone once read.
    EXPECT_TRUE(QDir(shots.path()).isEmpty());
    EXPECT_TRUE(home.Messages().empty());
    // Closed, it ends cleanly: nothing of the Wayland connection is left unreleased.
    ASSERT_TRUE(velmora->Close());
    EXPECT_EQ(velmora->ExitCode(), 0);
    portal.terminate();
    portal.waitForFinished(5000);
}

}  // namespace
}  // namespace velmora::test_support
