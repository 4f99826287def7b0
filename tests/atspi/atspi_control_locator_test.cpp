#include "platform/atspi/atspi_control_locator.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/support/private_session_bus.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using test_support::PrivateSessionBus;

constexpr ScreenRect kWindow{0, 0, 400, 300};
constexpr ScreenPoint kPoint{10, 10};

bool NextLineIs(QProcess& process, const char* expected)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            return false;
        }
    }
    return process.readLine().trimmed() == expected;
}

// The lookup on a session bus of the test's own, made before the
// application: Qt keeps its session bus connection for the process's life.
class AtspiControlLocatorTest : public testing::Test {
protected:
    explicit AtspiControlLocatorTest(const std::vector<PrivateSessionBus::Service>& services = {})
        : bus(services)
    {
    }

    PrivateSessionBus bus;
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    // Long enough for a loaded machine to reach the application before it.
    AtspiControlLocator locator{300ms};
};

// The accessibility bus's service can be started, as on a desktop that has it;
// its start leaves a mark.
class WithoutAccessibilityBusTest : public AtspiControlLocatorTest {
protected:
    WithoutAccessibilityBusTest() : AtspiControlLocatorTest({{"org.a11y.Bus", VELMORA_TOUCH " " + Started()}}) {}
    ~WithoutAccessibilityBusTest() override { std::filesystem::remove(Started()); }

    static std::string Started()
    {
        return (std::filesystem::temp_directory_path() / ("velmora-a11y-bus-started-" + std::to_string(getpid())))
            .string();
    }
};

TEST_F(WithoutAccessibilityBusTest, NothingIsToldAndNoAccessibilityBusIsStarted)
{
    EXPECT_EQ(locator.ControlAt(4242, kPoint, kWindow), std::nullopt);
    EXPECT_EQ(locator.ControlAt(4242, kPoint, kWindow), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(Started()));
}

TEST_F(AtspiControlLocatorTest, AnApplicationThatNeverAnswersIsGivenUpAtTheDeadline)
{
    QProcess unanswering;
    unanswering.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    unanswering.start(VELMORA_PYTHON, {VELMORA_UNANSWERING_APPLICATION});
    ASSERT_TRUE(unanswering.waitForStarted(10000));
    ASSERT_TRUE(NextLineIs(unanswering, "ready"));
    const auto process = static_cast<uint32_t>(unanswering.processId());

    for (const char* lookup : {"first", "with the connection kept"}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(locator.ControlAt(process, kPoint, kWindow), std::nullopt) << lookup;
        // Far below the bus's own timeout of 25 s, which a call without a deadline waits for.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << lookup;
        EXPECT_TRUE(NextLineIs(unanswering, "asked")) << lookup;
    }
    unanswering.kill();
    unanswering.waitForFinished(5000);
}

}  // namespace
}  // namespace velmora
