/*
 * Checks how saved captures become desktop notifications, using a fake server that answers only
 * when the test tells it to. Showing one takes two answers, first the server's capabilities and
 * then the notification's id, and captures that arrive in between are held back and merged. Later
 * captures update the same id until the server reports it closed or fails. Button presses and
 * closings are simulated by calling the handlers the fake holds.
 */
#include "capture/capture_notifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_desktop_notifications.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_mime_associations.h"
#include "tests/fakes/fake_process_launcher.h"

namespace velmora {
namespace {

using Arguments = std::vector<std::string>;

const std::vector<NotificationAction> kBothActions = {{"open", "開く"}, {"open-folder", "フォルダを開く"}};

// Pads by a fixed "00", so it suits one-digit numbers only. The space in the folder is deliberate:
// it has to be encoded in the image's URI but kept plain in the arguments of a launched program.
SavedCapture Saved(int32_t number)
{
    const std::string name = "capt_00" + std::to_string(number) + ".BMP";
    return {"/home/u/my shots/" + name, name, number, std::nullopt};
}

class CaptureNotifierTest : public testing::Test {
protected:
    CaptureNotifierTest()
    {
        associations.types[".bmp"] = "image/bmp";
        associations.SetCommand("image/bmp", "viewer %f");
        // A folder is opened through the association of its own type, inode/directory, which is
        // how the folder button comes to start "files".
        associations.SetCommand("inode/directory", "files %f");
    }

    std::vector<Arguments> Started() const
    {
        std::vector<Arguments> started;
        for (const auto& request : processes.requests) {
            started.push_back(request.arguments);
        }
        return started;
    }

    // Shows the capture and has the server answer at once.
    void NotifyAnswered(int32_t number)
    {
        // Leaves no question open, so the next capture is sent at once instead of being held back.
        notifier.Notify(Saved(number));
        notifications.AnswerAll();
    }

    fakes::FakeDesktopNotifications notifications;
    fakes::FakeMimeAssociations associations;
    fakes::FakeProcessLauncher processes;
    fakes::FakeApplicationActivator activator;
    fakes::FakeMessageBoxes boxes;
    FileOpener opener{{associations, processes, activator, boxes}};
    std::vector<std::string> told;
    // Comes last because its callback writes to the list above and it works with the fake server
    // and the opener, which must all outlive it.
    CaptureNotifier notifier{notifications, opener, [this](const std::string& message) { told.push_back(message); }};
};

TEST_F(CaptureNotifierTest, ABurstUpdatesOneNotificationUntilItHasGone)
{
    for (int32_t number = 1; number <= 3; ++number) {
        NotifyAnswered(number);
    }
    ASSERT_EQ(notifications.shown.size(), 3u);
    // 0 asks for a new notification; the server's answer gives it id 1, which the next two
    // replace. The count appears in the summary from the second capture on, so a single one has
    // none.
    EXPECT_EQ(notifications.shown[0].replacesId, 0u);
    EXPECT_EQ(notifications.shown[1].replacesId, 1u);
    EXPECT_EQ(notifications.shown[2].replacesId, 1u);
    EXPECT_EQ(notifications.shown[0].notification,
              (DesktopNotification{"キャプチャを保存しました", "capt_001.BMP",
                                   "file:///home/u/my%20shots/capt_001.BMP", kBothActions}));
    EXPECT_EQ(notifications.shown[2].notification.summary, "キャプチャを保存しました (3 件)");
    EXPECT_EQ(notifications.shown[2].notification.body, "capt_003.BMP");
    EXPECT_EQ(notifications.shown[2].notification.imageUri, "file:///home/u/my%20shots/capt_003.BMP");

    // Another notification going changes nothing; this one going starts the next anew.
    notifications.handlers.closed(7);
    NotifyAnswered(4);
    EXPECT_EQ(notifications.shown.back().replacesId, 1u);
    // Closing the current id resets both the id and the count: capture 5 goes out as new and
    // without a number, although four came before it.
    notifications.handlers.closed(1);
    NotifyAnswered(5);
    EXPECT_EQ(notifications.shown.back().replacesId, 0u);
    EXPECT_EQ(notifications.shown.back().notification.summary, "キャプチャを保存しました");
    EXPECT_TRUE(told.empty());
}

TEST_F(CaptureNotifierTest, CapturesWhileTheServerHasNotAnsweredGoOutAsOneUpdateWithTheIdItGives)
{
    notifier.Notify(Saved(1));
    // Answers only the capabilities question. The notification is then sent, and its id is what
    // remains unanswered.
    notifications.AnswerNext();
    ASSERT_EQ(notifications.shown.size(), 1u) << "the first notification waits for its id";
    notifier.Notify(Saved(2));
    notifier.Notify(Saved(3));
    EXPECT_EQ(notifications.shown.size(), 1u) << "nothing more is sent before the answer";
    EXPECT_EQ(notifications.Unanswered(), 1u);

    // The id arrives and releases one update for captures 2 and 3 together. It shows the latest
    // name but counts all three, and capture 2 is never shown by itself.
    notifications.AnswerAll();
    ASSERT_EQ(notifications.shown.size(), 2u);
    EXPECT_EQ(notifications.shown[1].replacesId, 1u);
    EXPECT_EQ(notifications.shown[1].notification.summary, "キャプチャを保存しました (3 件)");
    EXPECT_EQ(notifications.shown[1].notification.body, "capt_003.BMP");
    notifications.handlers.actionInvoked(1, "open");
    ASSERT_EQ(processes.requests.size(), 1u);
    EXPECT_EQ(processes.requests[0].arguments, (Arguments{"viewer", "/home/u/my shots/capt_003.BMP"}));

    // One that comes while the server is still asked for its capabilities waits too.
    notifier.Notify(Saved(4));
    notifier.Notify(Saved(5));
    // Capture 4 is sent as soon as the capabilities are known, and 5 follows once that is
    // answered: two more notifications, four in all.
    notifications.AnswerAll();
    ASSERT_EQ(notifications.shown.size(), 4u);
    EXPECT_EQ(notifications.shown[3].replacesId, 1u);
    EXPECT_EQ(notifications.shown[3].notification.summary, "キャプチャを保存しました (5 件)");
    EXPECT_TRUE(told.empty());
}

TEST_F(CaptureNotifierTest, TheButtonsComeOnlyWhereTheServerListsActionsAndOpenTheLatestFileOrItsFolder)
{
    notifications.capabilities = {"body", "persistence"};
    NotifyAnswered(1);
    EXPECT_TRUE(notifications.shown.back().notification.actions.empty());

    // The capabilities are asked for again with each notification, so a server replaced between
    // two captures gets the buttons it supports.
    notifications.capabilities = {"actions"};
    NotifyAnswered(2);
    EXPECT_EQ(notifications.shown.back().notification.actions, kBothActions);

    // An earlier notification's buttons and keys of nobody's open nothing.
    notifications.handlers.actionInvoked(99, "open");
    notifications.handlers.actionInvoked(1, "default");
    EXPECT_TRUE(processes.requests.empty());

    notifications.handlers.actionInvoked(1, "open");
    notifications.handlers.actionInvoked(1, "open-folder");
    EXPECT_EQ(Started(), (std::vector<Arguments>{{"viewer", "/home/u/my shots/capt_002.BMP"},
                                                 {"files", "/home/u/my shots"}}));
    EXPECT_TRUE(boxes.shown.empty());

    // Once gone, its buttons still name its file, as a server's history shows them.
    notifications.handlers.closed(1);
    // Closing makes the next capture start anew but does not forget the last file, so the third
    // launch still happens.
    notifications.handlers.actionInvoked(1, "open");
    EXPECT_EQ(processes.requests.size(), 3u);
}

TEST_F(CaptureNotifierTest, AServerThatReadsMarkupGetsTheNameEscaped)
{
    // The name holds all three characters that markup reserves. They are escaped in the body only
    // when "body-markup" is listed; otherwise the server would show the entities literally.
    const SavedCapture saved{"/s/a&b<c>_001.BMP", "a&b<c>_001.BMP", 1, std::nullopt};
    notifications.capabilities = {"body", "body-markup"};
    notifier.Notify(saved);
    notifications.AnswerAll();
    EXPECT_EQ(notifications.shown.back().notification.body, "a&amp;b&lt;c&gt;_001.BMP");
    notifications.capabilities = {"body"};
    notifier.Notify(saved);
    notifications.AnswerAll();
    EXPECT_EQ(notifications.shown.back().notification.body, "a&b<c>_001.BMP");
}

TEST_F(CaptureNotifierTest, AMissingServerIsToldOnceAndTheNextNotificationIsANewOne)
{
    const std::string message =
        "キャプチャ後の通知を表示できません: 通知サーバーが応答しません\nキャプチャしたファイルは保存されています";
    NotifyAnswered(1);
    notifier.Notify(Saved(2));
    // The capabilities answer lets the update for capture 2 go out; it is the one in flight when
    // the server fails.
    notifications.AnswerNext();
    // The server gives up on the update, with one more capture waiting.
    notifier.Notify(Saved(3));
    notifications.failure = "通知サーバーが応答しません";
    EXPECT_TRUE(told.empty()) << "nothing is told before the answer";
    notifications.AnswerAll();
    EXPECT_EQ(told, std::vector<std::string>{message});
    // Another failure in a row is not told again.
    NotifyAnswered(4);
    EXPECT_EQ(told, std::vector<std::string>{message});

    // A server started anew knows nothing of the notification before.
    notifications.failure.clear();
    NotifyAnswered(5);
    // The three shown are captures 1, 2 and 5. The failure has dropped the old id and the count,
    // so the last asks for a new notification and its summary has no number.
    ASSERT_EQ(notifications.shown.size(), 3u);
    EXPECT_EQ(notifications.shown.back().replacesId, 0u);
    EXPECT_EQ(notifications.shown.back().notification.body, "capt_005.BMP");
    EXPECT_EQ(notifications.shown.back().notification.summary, "キャプチャを保存しました");
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
}  // namespace velmora
