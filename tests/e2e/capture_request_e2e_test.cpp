// `velmora --capture ...` handing captures to the real program on the virtual
// display, and a second start handing over to the first, over a session bus
// of the test's own.
#include <filesystem>
#include <string>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/application_id.h"
#include "tests/e2e/velmora_session.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_property.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace velmora::test_support {

// Holds the program's name on the bus and refuses every capture, as a program
// that has gone wrong would.
class RefusingProgram : public QObject, protected QDBusContext {
    Q_OBJECT
public slots:
    Q_SCRIPTABLE void Capture(const QString&) { sendErrorReply(QDBusError::AccessDenied, "not now"); }
};

namespace {

namespace fs = std::filesystem;

unsigned long ActiveWindow(Display* display)
{
    return WindowProperty32Item(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
}

class CaptureRequestEndToEnd : public testing::Test {
protected:
    PrivateSessionBus bus;
    TestDisplay display;
    VelmoraHome home;
};

TEST_F(CaptureRequestEndToEnd, EachRequestEndsOnceItsCaptureIsSaved)
{
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    VelmoraProcess velmora(home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    const ScreenRect screen = display.ScreenArea();
    const uintmax_t headerSize = 54;
    const uintmax_t rowSize = ((static_cast<uintmax_t>(screen.Width()) * 24 + 31) / 32) * 4;

    const FinishedRun full = RunToEnd(home, {"--capture", "full"});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_EQ(full.err, "");
    std::error_code error;
    EXPECT_EQ(fs::file_size(home.Captures() / "capt_001.BMP", error), headerSize + rowSize * screen.Height());
    // The active window is the main window itself, with its frame.
    const FinishedRun active = RunToEnd(home, {"--capture=active"});
    EXPECT_EQ(active.exitCode, 0) << active.err;
    EXPECT_GT(fs::file_size(home.Captures() / "capt_002.BMP", error), headerSize);
    EXPECT_TRUE(home.Messages().empty());
}

TEST_F(CaptureRequestEndToEnd, ACaptureThatSavesNothingEndsTheRequestWithOneAndTheProgramsMessage)
{
    const fs::path missing = home.Root() / "not yet";
    home.WriteSettings(missing, "AfterPreview=0\n");
    VelmoraProcess velmora(home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());

    const FinishedRun request = RunToEnd(home, {"--capture", "full"});
    const std::string message = "ファイル " + (missing / "capt_001.BMP").string() + " を作成できません";
    EXPECT_EQ(request.exitCode, 1);
    EXPECT_EQ(request.err, "velmora: " + message + "\n");
    // The program's user sees it as a press of the hotkey would show it.
    EXPECT_TRUE(WaitUntil([&] { return home.Messages().size() == 1; }));
    EXPECT_EQ(home.Messages().front(), "Velmora|error|" + message + ".");
}

TEST_F(CaptureRequestEndToEnd, WithNoProgramOrARefusingOneTheRequestFails)
{
    const FinishedRun nobody = RunToEnd(home, {"--capture", "full"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_NE(nobody.err.find("起動中の Velmora が見つかりません"), std::string::npos) << nobody.err;

    RefusingProgram refusing;
    QDBusConnection program = QDBusConnection::connectToBus(QString::fromStdString(bus.Address()), "refusing");
    ASSERT_TRUE(program.registerObject(VELMORA_APPLICATION_OBJECT_PATH, VELMORA_APPLICATION_ID, &refusing,
                                       QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(program.registerService(VELMORA_APPLICATION_ID));
    const FinishedRun refused = RunToEnd(home, {"--capture", "full"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "velmora: Velmora がキャプチャを受け取りませんでした: not now\n");
}

// The toolkit's bus thread passes a failed call's error on while the request
// is already ending; once that showed as a warning of the toolkit in about
// one run of five, so the request is made often.
TEST_F(CaptureRequestEndToEnd, AFailedRequestSaysWhyAndNothingElseEveryTime)
{
    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        const FinishedRun nobody = RunToEnd(home, {"--capture", "full"});
        ASSERT_EQ(nobody.err, "velmora: 起動中の Velmora が見つかりません。キャプチャするには先に Velmora を起動してください。\n")
            << "run " << run;
    }
}

TEST_F(CaptureRequestEndToEnd, ASecondStartBringsTheFirstToTheFrontAndEnds)
{
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    VelmoraProcess velmora(home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    const std::string settings = home.SettingsText();
    const XWindowId other = display.CreateWindow("other", {900, 500}, 200, 100, 0x00FF00);
    ASSERT_TRUE(display.Activate(other));

    const FinishedRun second = RunToEnd(home);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, "velmora: Velmora はすでに起動しています。そのウィンドウを前面に出します\n");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(display.Get()) == velmora.MainWindow(); }));
    EXPECT_TRUE(home.Messages().empty());
    EXPECT_EQ(home.SettingsText(), settings);
}

}  // namespace
}  // namespace velmora::test_support

#include "capture_request_e2e_test.moc"
