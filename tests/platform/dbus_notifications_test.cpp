// The notifications through the session bus, against a server of the test's own.
#include "platform/dbus/qt_dbus_notifications.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include "platform/application_id.h"
#include "tests/support/notification_server.h"
#include "tests/support/session_bus_test.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

using test_support::NotificationServer;
using test_support::WaitUntil;

const DesktopNotification kCapture{"キャプチャを保存しました", "capt_001.BMP", "file:///home/u/capt_001.BMP",
                                   {{"open", "開く"}, {"open-folder", "フォルダを開く"}}};
// Starts with the "failed: " that the fixture's failure handler puts before each reason.
const std::string kMissing =
    "failed: このセッションには通知を表示するサーバー (org.freedesktop.Notifications) がありません";

// Turns the callbacks of QtDBusNotifications into data a test can compare. Capabilities, shown ids
// and failures go as text into one queue, so a test sees which kind of answer came and in what
// order. Chosen actions and closed ids have lists of their own, because they come from the
// server's signals and not as the answer to a call.
class DBusNotificationsTest : public test_support::SessionBusTest {
protected:
    DBusNotificationsTest()
    {
        // The handlers are told apart by position: capabilities, shown, failed, action chosen,
        // closed.
        notifications.SetHandlers({[this](const std::vector<std::string>& capabilities) {
                                       std::string text = "capabilities";
                                       for (const std::string& capability : capabilities) {
                                           text += " " + capability;
                                       }
                                       answers.push_back(text);
                                   },
                                   [this](uint32_t id) { answers.push_back("shown " + std::to_string(id)); },
                                   [this](const std::string& reason) { answers.push_back("failed: " + reason); },
                                   [this](uint32_t id, const std::string& key) { chosen.emplace_back(id, key); },
                                   [this](uint32_t id) { closed.push_back(id); }});
    }

    // The next answer, as text, once the event loop has brought it.
    std::string Answer()
    {
        // A wait that runs out gives a text no handler produces, so the comparison fails with a
        // readable message instead of hanging.
        if (!WaitUntil([&] { return !answers.empty(); })) {
            return "no answer";
        }
        // The text is moved out before pop_front destroys the element it came from.
        std::string answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }

    QtDBusNotifications notifications;
    std::deque<std::string> answers;
    std::vector<std::pair<uint32_t, std::string>> chosen;
    std::vector<uint32_t> closed;
};

TEST_F(DBusNotificationsTest, TheServerShowsTheNotificationAsTheProgramsAndGivesItsId)
{
    // The server is on the bus before the first call; without one the answer would be a failure.
    const NotificationServer server(bus->Address(), {"actions", "body", "body-markup"});
    notifications.AskCapabilities();
    EXPECT_EQ(Answer(), "capabilities actions body body-markup");

    notifications.Notify(kCapture, 0);
    EXPECT_EQ(Answer(), "shown 1");
    DesktopNotification plain = kCapture;
    plain.imageUri.clear();
    plain.actions.clear();
    // Passing the id 1 replaces the notification shown first, so the server answers with 1 again
    // and not with 2.
    notifications.Notify(plain, 1);
    EXPECT_EQ(Answer(), "shown 1");

    const std::vector<NotificationServer::Notification> shown = server.Notifications();
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].appName, "Velmora");
    EXPECT_EQ(shown[0].appIcon, VELMORA_APPLICATION_ID);
    EXPECT_EQ(shown[0].replacesId, 0u);
    EXPECT_EQ(shown[0].summary, "キャプチャを保存しました");
    EXPECT_EQ(shown[0].body, "capt_001.BMP");
    // The key and label pairs are sent as one flat list, each key followed by its label.
    EXPECT_EQ(shown[0].actions, (QStringList{"open", "開く", "open-folder", "フォルダを開く"}));
    EXPECT_EQ(shown[0].hints, (QVariantMap{{"desktop-entry", VELMORA_APPLICATION_ID},
                                           {"image-path", "file:///home/u/capt_001.BMP"}}));
    // In the notification protocol -1 leaves it to the server how long the notification stays.
    EXPECT_EQ(shown[0].expireTimeout, -1);
    EXPECT_EQ(shown[1].replacesId, 1u);
    EXPECT_TRUE(shown[1].actions.isEmpty());
    // An empty image URI leaves the hint out altogether rather than sending an empty one.
    EXPECT_EQ(shown[1].hints, (QVariantMap{{"desktop-entry", VELMORA_APPLICATION_ID}}));
}

TEST_F(DBusNotificationsTest, ACallReturnsAtOnceAndItsAnswerComesWhenTheServerGivesIt)
{
    NotificationServer server(bus->Address(), {"body"});
    server.HoldNotifyAnswers();
    notifications.Notify(kCapture, 0);
    // Once the server has recorded the call, an answer could only be absent because it is held
    // back, which shows that Notify did not wait for it.
    ASSERT_TRUE(WaitUntil([&] { return server.Notifications().size() == 1; }));
    EXPECT_TRUE(answers.empty());
    server.ReleaseNotifyAnswers();
    EXPECT_EQ(Answer(), "shown 1");
}

TEST_F(DBusNotificationsTest, TheCapabilitiesAreAskedOnceOfEachServerThatTakesTheName)
{
    // Held in an optional so that the test can end this server midway and let another take the
    // name.
    std::optional<NotificationServer> first(std::in_place, bus->Address(), QStringList{"actions"});
    notifications.AskCapabilities();
    EXPECT_EQ(Answer(), "capabilities actions");
    notifications.AskCapabilities();
    EXPECT_EQ(Answer(), "capabilities actions");
    // The second answer came from what was remembered: the handler was called twice, the server
    // asked once.
    EXPECT_EQ(first->CapabilityAsks(), 1);

    // A server started anew is asked, as soon as the bus has told of the change.
    first.reset();
    const NotificationServer second(bus->Address(), {"body"});
    // The news of the change arrives in its own time, so the question is repeated until the new
    // server's answer comes. Each round takes out the answer it caused, which leaves the queue
    // empty for the check below.
    ASSERT_TRUE(WaitUntil([&] {
        notifications.AskCapabilities();
        return Answer() == "capabilities body";
    }));
    notifications.AskCapabilities();
    EXPECT_EQ(Answer(), "capabilities body");
    EXPECT_EQ(second.CapabilityAsks(), 1);
}

TEST_F(DBusNotificationsTest, TheServersSignalsReachTheHandlersAndNobodyElsesDo)
{
    NotificationServer server(bus->Address(), {"actions"});
    notifications.Notify(kCapture, 0);
    ASSERT_EQ(Answer(), "shown 1");

    // Another program on the bus sends the same signal first.
    QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "other");
    // Path, interface, signal name and id are those of the real server; only the sender differs,
    // so only the sender can be the ground for dropping it.
    ASSERT_TRUE(other.send(QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "ActionInvoked")
                           << 1u << QString("open")));
    ASSERT_TRUE(server.InvokeAction(1, "open-folder"));
    ASSERT_TRUE(server.Close(1, 2));
    // The closing is sent last, and the bus keeps the order of one sender's messages, so the
    // chosen action has arrived by then too.
    ASSERT_TRUE(WaitUntil([&] { return !closed.empty(); }, std::chrono::seconds(10)));
    // Exactly one entry: the "open" sent earlier by the other program would stand before it.
    EXPECT_EQ(chosen, (std::vector<std::pair<uint32_t, std::string>>{{1, "open-folder"}}));
    EXPECT_EQ(closed, std::vector<uint32_t>{1});
    // Qt keeps a named connection in its own table until it is disconnected by name.
    QDBusConnection::disconnectFromBus("other");
}

TEST_F(DBusNotificationsTest, AMissingOrRefusingServerIsAFailureThatSaysWhyAfterTheCall)
{
    notifications.AskCapabilities();
    // The failure has to come through the event loop, so that a caller is never called back while
    // still inside its own call.
    EXPECT_TRUE(answers.empty()) << "no answer inside the call";
    EXPECT_EQ(Answer(), kMissing);
    notifications.Notify(kCapture, 0);
    EXPECT_EQ(Answer(), kMissing);

    // The same notifications object uses a server that appears after the earlier failures.
    NotificationServer server(bus->Address(), {"body"});
    server.RefuseWith("org.example.Error.Full");
    notifications.Notify(kCapture, 0);
    // The message carries both the D-Bus error name and the server's own text.
    EXPECT_EQ(Answer(), "failed: 通知サーバーがエラーを返しました: org.example.Error.Full: refused by the test");
}

}  // namespace
}  // namespace velmora
