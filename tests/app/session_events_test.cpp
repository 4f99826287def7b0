// The session's end and another start's request as the program hears them:
// the termination signals and the show-window signal through the event loop,
// and the session manager's quit.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QEvent>

#include "app/session_events.h"
#include "platform/posix/session_signals.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

class SessionEventsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // As the program does first; signals raised in this thread then wait for the reader.
        BlockSessionSignals();
    }
    int shown = 0;
};

// One signal to a test: the end ends the event loops of the test's process too.
class TerminationSignalTest : public SessionEventsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationSignalTest, EndsTheWindowWithTheSession)
{
    TfrmMain& frmMain = MakeWindow();
    const SessionEvents events(frmMain, [this] { ++shown; });
    ASSERT_EQ(raise(GetParam()), 0);
    ASSERT_TRUE(WaitUntil([&] { return frmMain.Closed(); }));
    EXPECT_EQ(StoredValues().size(), 11u);
    EXPECT_EQ(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& signal) { return std::string(sigabbrev_np(signal.param)); });

TEST_F(SessionEventsTest, TheShowWindowSignalBringsTheWindowToTheFront)
{
    TfrmMain& frmMain = MakeWindow();
    const SessionEvents events(frmMain, [this] { ++shown; });
    ASSERT_EQ(raise(kShowWindowSignal), 0);
    ASSERT_TRUE(WaitUntil([&] { return shown == 1; }));
    EXPECT_FALSE(frmMain.Closed());
}

TEST_F(SessionEventsTest, TheSessionManagersQuitEndsTheWindowInsteadOfClosingIt)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    // A store that cannot be written: a close would keep the window and show a box.
    std::filesystem::create_directories(StoreFile());
    const SessionEvents events(frmMain, [this] { ++shown; });
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(frmMain.Closed());
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora::test_support
