// The real program in a Wayland session whose compositor offers no way to read
// the screen; its window on the virtual X display, where the tests see it.
#include <filesystem>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// Starts a bare compositor, points the program at its socket, and expects this same message twice:
// at the start and again after a capture request. The steps depend on each other: the compositor
// must have named its socket before the program starts, and the first message's box is closed
// before the main window is waited for. The count of recorded messages tells the two reports
// apart.
const std::string kNoCapturePath =
    "Velmora|error|このデスクトップは画面を読み取る方法 (wlr-screencopy) を Velmora に提供していないため、"
    "キャプチャできません.";

TEST(NoCapturePathEndToEnd, TheStartAndEveryCaptureSaySoAndNothingIsSaved)
{
    PrivateSessionBus bus;
    TestDisplay display;
    VelmoraHome home;
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");

    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The XDG rules want the runtime folder open to its owner alone, which is mode 0700.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess compositor;
    QProcessEnvironment compositorEnvironment = QProcessEnvironment::systemEnvironment();
    compositorEnvironment.insert("XDG_RUNTIME_DIR", runtime.path());
    compositor.setProcessEnvironment(compositorEnvironment);
    compositor.start(VELMORA_BARE_COMPOSITOR, {});
    ASSERT_TRUE(compositor.waitForReadyRead(10000));
    // The first line of output is the socket's name; trimmed takes off the newline, which would
    // otherwise end up in WAYLAND_DISPLAY.
    const QString socket = QString::fromUtf8(compositor.readLine()).trimmed();

    VelmoraProcess velmora(home, display,
                           {{"WAYLAND_DISPLAY", socket.toStdString()}, {"XDG_RUNTIME_DIR", runtime.path().toStdString()}});
    ASSERT_TRUE(WaitUntil([&] { return home.Messages().size() == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(home.Messages().front(), kNoCapturePath);
    ASSERT_TRUE(velmora.WaitForOtherWindows(1));
    // The key press goes to the window with the focus, so the box is activated before Return.
    ASSERT_TRUE(display.Activate(velmora.OtherWindows().front()));
    display.TapKey(XK_Return);
    ASSERT_TRUE(velmora.WaitForMainWindow());

    QProcess request;
    request.start(VELMORA_EXECUTABLE, {"--capture", "full"});
    ASSERT_TRUE(request.waitForFinished(30000));
    // The request itself ends with 0 although nothing was captured; the failure is told by the
    // running program, as the second message.
    EXPECT_EQ(request.exitCode(), 0) << request.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return home.Messages().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(home.Messages().back(), kNoCapturePath);
    std::error_code error;
    // On a folder that does not exist is_empty sets the error and returns false, so the second
    // half accepts a capture folder that was never made.
    EXPECT_TRUE(fs::is_empty(home.Captures(), error) || !fs::exists(home.Captures()));

    compositor.terminate();
    compositor.waitForFinished(5000);
}

}  // namespace
}  // namespace velmora::test_support
