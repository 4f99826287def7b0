// The notifications through the session bus, against a server of the test's own.
#include "platform/dbus/qt_dbus_notifications.h"

#include <string>
#include <utility>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include "platform/application_id.h"
#include "platform/platform_error.h"
#include "tests/support/notification_server.h"
#include "tests/support/session_bus_test.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

using test_support::NotificationServer;

const DesktopNotification kCapture{"キャプチャを保存しました", "capt_001.BMP", "file:///home/u/capt_001.BMP",
                                   {{"open", "開く"}, {"open-folder", "フォルダを開く"}}};

// The reason of the PlatformError the call throws; empty when it throws none.
template <typename Call>
std::string FailureOf(Call&& call)
{
    try {
        call();
    } catch (const PlatformError& error) {
        return error.what();
    }
    return {};
}

class DBusNotificationsTest : public test_support::SessionBusTest {
protected:
    QtDBusNotifications notifications;
};

TEST_F(DBusNotificationsTest, TheServerShowsTheNotificationAsTheProgramsAndGivesItsId)
{
    const NotificationServer server(bus->Address(), {"actions", "body", "body-markup"});
    EXPECT_EQ(notifications.Capabilities(), (std::vector<std::string>{"actions", "body", "body-markup"}));

    EXPECT_EQ(notifications.Notify(kCapture, 0), 1u);
    DesktopNotification plain = kCapture;
    plain.imageUri.clear();
    plain.actions.clear();
    EXPECT_EQ(notifications.Notify(plain, 1), 1u);

    const std::vector<NotificationServer::Notification> shown = server.Notifications();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].appName, "Velmora");
    EXPECT_EQ(shown[0].appIcon, VELMORA_APPLICATION_ID);
    EXPECT_EQ(shown[0].replacesId, 0u);
    EXPECT_EQ(shown[0].summary, "キャプチャを保存しました");
    EXPECT_EQ(shown[0].body, "capt_001.BMP");
    EXPECT_EQ(shown[0].actions, (QStringList{"open", "開く", "open-folder", "フォルダを開く"}));
    EXPECT_EQ(shown[0].hints, (QVariantMap{{"desktop-entry", VELMORA_APPLICATION_ID},
                                           {"image-path", "file:///home/u/capt_001.BMP"}}));
    EXPECT_EQ(shown[0].expireTimeout, -1);
    EXPECT_EQ(shown[1].replacesId, 1u);
    EXPECT_TRUE(shown[1].actions.isEmpty());
    EXPECT_EQ(shown[1].hints, (QVariantMap{{"desktop-entry", VELMORA_APPLICATION_ID}}));
}

TEST_F(DBusNotificationsTest, TheServersSignalsReachTheHandlersAndNobodyElsesDo)
{
    NotificationServer server(bus->Address(), {"actions"});
    std::vector<std::pair<uint32_t, std::string>> chosen;
    std::vector<uint32_t> closed;
    notifications.SetHandlers({[&](uint32_t id, const std::string& key) { chosen.emplace_back(id, key); },
                               [&](uint32_t id) { closed.push_back(id); }});
    ASSERT_EQ(notifications.Notify(kCapture, 0), 1u);

    // Another program on the bus sends the same signal first.
    QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "other");
    ASSERT_TRUE(other.send(QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "ActionInvoked")
                           << 1u << QString("open")));
    ASSERT_TRUE(server.InvokeAction(1, "open-folder"));
    ASSERT_TRUE(server.Close(1, 2));
    ASSERT_TRUE(test_support::WaitUntil([&] { return !closed.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(chosen, (std::vector<std::pair<uint32_t, std::string>>{{1, "open-folder"}}));
    EXPECT_EQ(closed, std::vector<uint32_t>{1});
    QDBusConnection::disconnectFromBus("other");
}

TEST_F(DBusNotificationsTest, AMissingOrRefusingServerIsAFailureThatSaysWhy)
{
    const std::string missing = "このセッションには通知を表示するサーバー (org.freedesktop.Notifications) がありません";
    EXPECT_EQ(FailureOf([&] { notifications.Capabilities(); }), missing);
    EXPECT_EQ(FailureOf([&] { notifications.Notify(kCapture, 0); }), missing);

    NotificationServer server(bus->Address(), {"body"});
    server.RefuseWith("org.example.Error.Full");
    EXPECT_EQ(FailureOf([&] { notifications.Notify(kCapture, 0); }),
              "通知サーバーがエラーを返しました: org.example.Error.Full: refused by the test");
}

}  // namespace
}  // namespace velmora
