// The notification after a capture, from the real program on the virtual
// display to a notification server of the test's own on its own session bus.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/application_id.h"
#include "tests/e2e/velmora_session.h"
#include "tests/support/notification_server.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// Presses Print with the real program running and follows the result through the saved BMP, the
// notifications a test server recorded and the messages shown to the user. A test first sets up
// its server or viewer, if it needs one, and then calls Start, which writes the settings and
// launches the program; the process is optional so that it can begin that late. Members are
// destroyed in reverse order, so the program ends before the home, display and bus it uses.
class NotificationEndToEnd : public testing::Test {
protected:
    void Start()
    {
        home.WriteSettings(home.Captures(), "AfterPreview=0\nAfterNotify=-1\n");
        velmora.emplace(home, display);
        ASSERT_TRUE(velmora->WaitForMainWindow()) << "the main window never showed";
    }
    uintmax_t ScreenBmpSize()
    {
        const ScreenRect screen = display.ScreenArea();
        // A 54-byte header, then 24-bit rows padded to whole 4-byte words: a width of 5 gives (120
        // + 31) / 32 = 4 words, so 16 bytes a row and not 15. The cast comes first so that the
        // whole product is worked out in the wide type.
        return 54 + ((static_cast<uintmax_t>(screen.Width()) * 24 + 31) / 32) * 4 * screen.Height();
    }

    PrivateSessionBus bus;
    TestDisplay display;
    VelmoraHome home;
    std::optional<VelmoraProcess> velmora;
};

TEST_F(NotificationEndToEnd, ACaptureShowsOneNotificationWhoseOpenButtonOpensTheFile)
{
    const NotificationServer server(bus.Address(), {"actions", "body"});
    // The returned path is where the viewer leaves its record; RecordedStart has no value until
    // the viewer has run.
    const fs::path record = home.AssociateRecordingViewer("image/bmp");
    Start();
    display.TapKey(XK_Print);
    const fs::path capture = home.Captures() / "capt_001.BMP";
    ASSERT_TRUE(WaitForFile(capture, ScreenBmpSize()));
    ASSERT_TRUE(WaitUntil([&] { return !server.Notifications().empty(); }, std::chrono::seconds(10)));

    const NotificationServer::Notification shown = server.Notifications().front();
    // In the notification protocol a replaced id of 0 asks for a new notification.
    EXPECT_EQ(shown.replacesId, 0u);
    EXPECT_EQ(shown.body, "capt_001.BMP");
    // The protocol's actions are a flat list of pairs, each key followed by its label; the key is
    // what InvokeAction sends back below.
    EXPECT_EQ(shown.actions, (QStringList{"open", "開く", "open-folder", "フォルダを開く"}));
    EXPECT_EQ(shown.hints.value("image-path").toString().toStdString(), "file://" + capture.string());
    EXPECT_EQ(shown.hints.value("desktop-entry").toString(), VELMORA_APPLICATION_ID);

    ASSERT_TRUE(server.InvokeAction(shown.id, "open"));
    ASSERT_TRUE(WaitUntil([&] { return VelmoraHome::RecordedStart(record).has_value(); }, std::chrono::seconds(10)))
        << "the viewer was not started; messages: " << home.Messages().size();
    EXPECT_EQ(VelmoraHome::RecordedStart(record), (std::vector<std::string>{"1", capture.string()}));
    // Opening the file must not bring up another notification.
    EXPECT_EQ(server.Notifications().size(), 1u);
    EXPECT_TRUE(home.Messages().empty());
}

TEST_F(NotificationEndToEnd, APressWhileTheServerHasNotAnsweredIsCapturedAtOnceAndUpdatesTheSameNotification)
{
    NotificationServer server(bus.Address(), {"body"});
    // While the answer is held back the program does not know the first notification's id, so it
    // has nothing to name as the one to replace.
    server.HoldNotifyAnswers();
    Start();
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitUntil([&] { return server.Notifications().size() == 1; }, std::chrono::seconds(10)));
    display.TapKey(XK_Print);
    // The second file arrives with the first answer still held, which shows that saving does not
    // wait for the server.
    ASSERT_TRUE(WaitForFile(home.Captures() / "capt_002.BMP", ScreenBmpSize()));
    EXPECT_EQ(server.Notifications().size(), 1u) << "the update waits for the id of the first";

    server.ReleaseNotifyAnswers();
    ASSERT_TRUE(WaitUntil([&] { return server.Notifications().size() == 2; }, std::chrono::seconds(10)));
    const std::vector<NotificationServer::Notification> shown = server.Notifications();
    // Once the first id is known the waiting update goes out under it, so the user sees one
    // notification change. Its summary counts both captures, while its body names only the latest.
    EXPECT_EQ(shown[1].replacesId, shown[0].id);
    EXPECT_EQ(shown[1].summary, "キャプチャを保存しました (2 件)");
    EXPECT_EQ(shown[1].body, "capt_002.BMP");
    EXPECT_TRUE(home.Messages().empty());
}

TEST_F(NotificationEndToEnd, AServerThatNeverAnswersHoldsUpNoCaptureAndIsToldOnceAfterTheDeadline)
{
    NotificationServer server(bus.Address(), {"body"});
    server.HoldNotifyAnswers();
    Start();
    for (const char* name : {"capt_001.BMP", "capt_002.BMP", "capt_003.BMP"}) {
        display.TapKey(XK_Print);
        // Each file is waited for before the next press, so a capture held up by the silent server
        // would fail at its own name.
        ASSERT_TRUE(WaitForFile(home.Captures() / name, ScreenBmpSize()));
    }
    ASSERT_TRUE(WaitUntil([&] { return !home.Messages().empty(); }));
    const std::vector<std::string> told{
        "Velmora|error|キャプチャ後の通知を表示できません: 通知サーバーが応答しません\n"
        "キャプチャしたファイルは保存されています."};
    // The whole list is compared, so three unanswered captures must give exactly one message.
    EXPECT_EQ(home.Messages(), told);

    // The message's box does not hold up the next press either.
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitForFile(home.Captures() / "capt_004.BMP", ScreenBmpSize()));
    EXPECT_EQ(home.Messages(), told);
}

TEST_F(NotificationEndToEnd, WithoutANotificationServerTheCaptureIsSavedAndTheUserTold)
{
    // No server is made in this test, so nobody owns the notification name on the private bus.
    Start();
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitForFile(home.Captures() / "capt_001.BMP", ScreenBmpSize()));
    ASSERT_TRUE(WaitUntil([&] { return !home.Messages().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(home.Messages(),
              std::vector<std::string>{"Velmora|error|キャプチャ後の通知を表示できません: このセッションには通知を表示する"
                                       "サーバー (org.freedesktop.Notifications) がありません\n"
                                       "キャプチャしたファイルは保存されています."});
}

}  // namespace
}  // namespace velmora::test_support
