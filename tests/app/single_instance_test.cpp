/*
 * Checks how the first program of a session claims its bus name and serves other programs' calls.
 * After ClaimSession, a Capture call reaches the handler with a hotkey id and a CaptureAnswer, and
 * the caller waits until that answer is used or destroyed. Calls come from a second connection and
 * run asynchronously, so a test can look at the program while they are open. Activate is the call
 * that stands for another start of the program.
 */
#include "app/single_instance.h"

#include <map>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dbus/running_instance_bus.h"
#include "tests/support/session_bus_test.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

class SingleInstanceTest : public test_support::SessionBusTest {
protected:
    // Another program's call, answered while this one's event loop runs.
    QDBusPendingCall Call(const char* method, const QList<QVariant>& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kRunningInstanceBusName, kRunningInstanceObjectPath,
                                                           kRunningInstanceInterface, method);
        call.setArguments(arguments);
        // Returns at once, so several calls can be open together; after 10 seconds without a reply
        // a call finishes with an error.
        return caller.asyncCall(call, 10000);
    }

    static bool Answered(QDBusPendingCall& call)
    {
        // Waits by running the event loop, which also lets this process answer the call.
        return test_support::WaitUntil([&] { return call.isFinished(); }, std::chrono::seconds(10));
    }

    QTemporaryDir config;
    QDBusConnection caller = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "caller");
};

TEST_F(SingleInstanceTest, ACaptureIsAnsweredOnlyOnceTheCaptureHasRun)
{
    SingleInstance instance(config.filePath("Velmora.ini").toStdString());
    std::string told;
    // The claim comes before any call, since callers address the program by the name it takes. The
    // text left in told explains a failure.
    ASSERT_EQ(instance.ClaimSession(told), SingleInstance::Claim::Runs) << told;
    EXPECT_EQ(told, "");
    EXPECT_EQ(instance.RequestsProblem(), "");
    // By hotkey id: two callers' requests may reach the program in either order.
    std::map<int32_t, CaptureAnswer> running;
    // Keeping the answer in the map is what holds the call open. Moved there, it outlives the
    // handler, as it would for a capture that takes time.
    instance.SetHandler([&](int32_t id, CaptureAnswer answer) { running.emplace(id, std::move(answer)); });

    QDBusPendingCall saved = Call("Capture", {"mouse"});
    QDBusPendingCall failed = Call("Capture", {"full"});
    ASSERT_TRUE(test_support::WaitUntil([&] { return running.size() == 2; }));
    ASSERT_EQ(running.count(102), 1u);
    ASSERT_EQ(running.count(100), 1u);
    // The event loop goes on while the captures run, and their callers wait.
    EXPECT_FALSE(test_support::WaitUntil([&] { return saved.isFinished() || failed.isFinished(); },
                                         std::chrono::milliseconds(300)));

    running.at(102).Saved();
    // The text given here reaches the caller as the message of a D-Bus error, while Saved() ends
    // its call without one.
    running.at(100).Failed("ファイル /x/capt_001.BMP を作成できません");
    ASSERT_TRUE(Answered(saved));
    ASSERT_TRUE(Answered(failed));
    EXPECT_FALSE(saved.isError()) << saved.error().message().toStdString();
    EXPECT_EQ(failed.error().name(), kNotSavedError);
    EXPECT_EQ(failed.error().message(), "ファイル /x/capt_001.BMP を作成できません");
}

TEST_F(SingleInstanceTest, RequestsNoCaptureCanRunAreAnsweredAtOnce)
{
    SingleInstance instance(config.filePath("Velmora.ini").toStdString());
    std::string told;
    ASSERT_EQ(instance.ClaimSession(told), SingleInstance::Claim::Runs) << told;

    // No window takes captures yet, or a target no hotkey has.
    QDBusPendingCall early = Call("Capture", {"full"});
    ASSERT_TRUE(Answered(early));
    EXPECT_EQ(early.error().name(), kNotSavedError);
    int captures = 0;
    // The unnamed answer is destroyed when the handler returns, which must itself send a reply.
    // Without that the caller would wait for its timeout.
    instance.SetHandler([&](int32_t, CaptureAnswer) { ++captures; });
    QDBusPendingCall unknown = Call("Capture", {"window"});
    ASSERT_TRUE(Answered(unknown));
    EXPECT_EQ(unknown.error().message(), "不明なキャプチャの種類です: window");
    // A capture dropped without an answer (the program ends first) still answers.
    QDBusPendingCall dropped = Call("Capture", {"active"});
    ASSERT_TRUE(Answered(dropped));
    EXPECT_EQ(dropped.error().message(), "Velmora が終了したため、キャプチャは保存されませんでした");
    // Only "active" got through to the handler: "full" came before there was one, and "window" was
    // refused by its target.
    EXPECT_EQ(captures, 1);
}

TEST_F(SingleInstanceTest, TheNameStaysTheFirstsAndAnotherStartAsksItForTheWindow)
{
    SingleInstance first(config.filePath("Velmora.ini").toStdString());
    std::string told;
    ASSERT_EQ(first.ClaimSession(told), SingleInstance::Claim::Runs) << told;
    int activations = 0;
    first.SetActivationHandler([&] { ++activations; });

    QDBusConnection second = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "second");
    // The first instance already owns the name, so the bus refuses it to another connection.
    EXPECT_FALSE(second.registerService(kRunningInstanceBusName));
    QDBusPendingCall activate = Call("Activate");
    ASSERT_TRUE(Answered(activate));
    EXPECT_FALSE(activate.isError());
    // The handler has run by the time the call is answered.
    EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace velmora
