/*
 * Checks the layer that lets captures requested over D-Bus arrive as though a hotkey had been
 * pressed. A request travels from a second bus connection to the Capture method, its target is
 * turned into a hotkey id, and the handler set for the keys receives that id. Calls about the keys
 * themselves pass through to the fake service underneath, where the tests look for them.
 */
#include "app/requested_captures.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include "platform/dbus/capture_request_bus.h"
#include "tests/fakes/fake_hotkey_service.h"
#include "tests/support/session_bus_test.h"

namespace velmora {
namespace {

class RequestedCapturesTest : public test_support::SessionBusTest {
protected:
    // Another program's call of Capture(target), answered while this one's event loop runs.
    QDBusMessage Request(const QString& target)
    {
        QDBusConnection caller = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "caller");
        QDBusMessage call = QDBusMessage::createMethodCall(kCaptureRequestBusName, kCaptureRequestObjectPath,
                                                           kCaptureRequestInterface, "Capture");
        call << target;
        // Caller and receiver live in one process. BlockWithGui keeps the event loop running
        // during the wait; a plain blocking call would stop the receiver from answering until the
        // 10 seconds ran out.
        return caller.call(call, QDBus::BlockWithGui, 10000);
    }

    // Declared before the wrapper, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    fakes::FakeHotkeyService keys;
    HotkeysWithRequestedCaptures hotkeys{keys};
    std::vector<int32_t> presses;
};

TEST_F(RequestedCapturesTest, ARequestReachesTheHandlerOfTheKeysWithItsTargetsIdentifier)
{
    hotkeys.SetHandler([this](int32_t id) { presses.push_back(id); });
    std::string problem;
    ASSERT_TRUE(hotkeys.TakeRequests(problem)) << problem;

    EXPECT_EQ(Request("mouse").type(), QDBusMessage::ReplyMessage);
    // The handler may run after the reply has gone out, so pending events are processed before the
    // presses are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(Request("full").type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    // No hotkey has this target: the caller gets an error and the list below stays at 102 for
    // "mouse" and 100 for "full".
    const QDBusMessage refused = Request("window");
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, (std::vector<int32_t>{102, 100}));

    // The keys' own presses go to the same handler.
    ASSERT_TRUE(keys.Bind(101, {.keysym = "Print", .alt = true}));
    EXPECT_TRUE(keys.Press(101));
    EXPECT_EQ(presses.back(), 101);
}

TEST_F(RequestedCapturesTest, TheKeysSeeEverythingElseAsIfNothingStoodBetween)
{
    EXPECT_TRUE(hotkeys.Bind(100, {.keysym = "Print"}));
    EXPECT_EQ(keys.bound.count(100), 1u);
    hotkeys.Unbind(100);
    EXPECT_EQ(keys.unbound, (std::vector<int32_t>{100}));
    bool told = false;
    hotkeys.SetAvailabilityHandler([&](int32_t, bool) { told = true; });
    ASSERT_TRUE(keys.availabilityHandler);
    // Called on the fake, as the keys would report a lost binding; the handler set on the wrapper
    // must hear it.
    keys.availabilityHandler(100, false);
    EXPECT_TRUE(told);
    EXPECT_TRUE(hotkeys.GrabsKeys());
}

TEST_F(RequestedCapturesTest, ASecondProgramCannotTakeTheRequests)
{
    std::string problem;
    ASSERT_TRUE(hotkeys.TakeRequests(problem)) << problem;
    // The bus gives names to connections, not processes, so a second connection can play the other
    // program.
    QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(bus->Address()), "second");
    EXPECT_FALSE(other.registerService(kCaptureRequestBusName));
}

}  // namespace
}  // namespace velmora
