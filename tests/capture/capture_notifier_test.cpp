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

    fakes::FakeDesktopNotifications notifications;
    fakes::FakeMimeAssociations associations;
    fakes::FakeProcessLauncher processes;
    fakes::FakeApplicationActivator activator;
    fakes::FakeMessageBoxes boxes;
    FileOpener opener{{associations, processes, activator, boxes}};
    CaptureNotifier notifier{notifications, opener};
};

TEST_F(CaptureNotifierTest, ABurstUpdatesOneNotificationUntilItHasGone)
{
    for (int32_t number = 1; number <= 3; ++number) {
        EXPECT_EQ(notifier.Notify(Saved(number)), "");
    }
    ASSERT_EQ(notifications.shown.size(), 3u);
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
    EXPECT_EQ(notifier.Notify(Saved(4)), "");
    EXPECT_EQ(notifications.shown.back().replacesId, 1u);
    notifications.handlers.closed(1);
    EXPECT_EQ(notifier.Notify(Saved(5)), "");
    EXPECT_EQ(notifications.shown.back().replacesId, 0u);
    EXPECT_EQ(notifications.shown.back().notification.summary, "キャプチャを保存しました");
}

TEST_F(CaptureNotifierTest, TheButtonsComeOnlyWhereTheServerListsActionsAndOpenTheLatestFileOrItsFolder)
{
    notifications.capabilities = {"body", "persistence"};
    EXPECT_EQ(notifier.Notify(Saved(1)), "");
    EXPECT_TRUE(notifications.shown.back().notification.actions.empty());

    notifications.capabilities = {"actions"};
    EXPECT_EQ(notifier.Notify(Saved(2)), "");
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
    notifications.handlers.actionInvoked(1, "open");
    EXPECT_EQ(processes.requests.size(), 3u);
}

TEST_F(CaptureNotifierTest, AServerThatReadsMarkupGetsTheNameEscaped)
{
    const SavedCapture saved{"/s/a&b<c>_001.BMP", "a&b<c>_001.BMP", 1, std::nullopt};
    notifications.capabilities = {"body", "body-markup"};
    EXPECT_EQ(notifier.Notify(saved), "");
    EXPECT_EQ(notifications.shown.back().notification.body, "a&amp;b&lt;c&gt;_001.BMP");
    notifications.capabilities = {"body"};
    EXPECT_EQ(notifier.Notify(saved), "");
    EXPECT_EQ(notifications.shown.back().notification.body, "a&b<c>_001.BMP");
}

TEST_F(CaptureNotifierTest, AMissingServerIsToldOnceAndTheNextNotificationIsANewOne)
{
    EXPECT_EQ(notifier.Notify(Saved(1)), "");
    notifications.failure = "通知サーバーが応答しません";
    EXPECT_EQ(notifier.Notify(Saved(2)),
              "キャプチャ後の通知を表示できません: 通知サーバーが応答しません\nキャプチャしたファイルは保存されています");
    EXPECT_EQ(notifier.Notify(Saved(3)), "");
    EXPECT_EQ(notifier.Notify(Saved(4)), "");

    // A server started anew knows nothing of the notification before.
    notifications.failure.clear();
    EXPECT_EQ(notifier.Notify(Saved(5)), "");
    ASSERT_EQ(notifications.shown.size(), 2u);
    EXPECT_EQ(notifications.shown.back().replacesId, 0u);
    EXPECT_EQ(notifications.shown.back().notification.body, "capt_005.BMP");
    EXPECT_EQ(notifications.shown.back().notification.summary, "キャプチャを保存しました");
}

}  // namespace
}  // namespace velmora
