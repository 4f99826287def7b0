// The Screenshot portal's answers as the capture meets them, against the
// stand-in portal on a bus of the test's own.
#include "platform/wayland/screenshot_portal.h"

#include <chrono>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "tests/support/session_bus_test.h"
#include "tests/support/wait_until.h"
#include "tests/wayland/fake_portal_picture.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

const std::string kUnanswered = "画面の取り込みを許可するかどうかの問いに答えがなかったため、キャプチャできません";

class ScreenshotPortalTest : public test_support::SessionBusTest {
protected:
    void TearDown() override { StopPortal(); }

    void StartPortal(const QStringList& options)
    {
        portal.start(VELMORA_FAKE_SCREENSHOT_PORTAL, options + QStringList{shots.path()});
        ASSERT_TRUE(portal.waitForReadyRead(30000)) << portal.readAllStandardError().toStdString();
        ASSERT_EQ(portal.readLine().trimmed(), "ready");
    }
    // Until the bus has taken the portal's name back, no other portal can have it.
    void StopPortal()
    {
        portal.kill();
        portal.waitForFinished();
        ASSERT_TRUE(test_support::WaitUntil([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.portal.Desktop");
        }));
    }
    static uint Requests()
    {
        const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.portal.Desktop", "/test", "net.halvane.Velmora.FakeScreenshot", "Requests"));
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return reply.value();
    }
    static std::string FailureOf(ScreenshotPortal& screenshots)
    {
        try {
            screenshots.Take();
        } catch (const PlatformError& error) {
            return error.what();
        }
        return "a picture";
    }
    // Runs the work as a press is run: from the event loop, which waited for
    // it and turns again only after it.
    static void FromTheEventLoop(const std::function<void()>& work)
    {
        QEventLoop loop;
        QTimer::singleShot(10ms, &loop, [&] {
            work();
            loop.quit();
        });
        loop.exec();
    }

    QTemporaryDir shots;
    QProcess portal;
};

TEST_F(ScreenshotPortalTest, APortalThatComesAfterTheStartIsFoundAtTheNextCapture)
{
    ScreenshotPortal screenshots;
    EXPECT_FALSE(screenshots.Offered());

    StartPortal({});

    EXPECT_TRUE(screenshots.Offered());
    EXPECT_TRUE(screenshots.Take() == test_support::FakePortalPicture());
    EXPECT_TRUE(QDir(shots.path()).isEmpty()) << "the portal's file is removed once read";
}

TEST_F(ScreenshotPortalTest, AnUnansweredRequestGivesUpAndThePressesWaitingBehindItFailAtOnce)
{
    StartPortal({"--never-answer"});
    ScreenshotPortal screenshots(300ms);

    FromTheEventLoop([&] {
        EXPECT_EQ(FailureOf(screenshots), kUnanswered);
        // The message box that says so runs an event loop of its own.
        QEventLoop box;
        QTimer::singleShot(50, &box, &QEventLoop::quit);
        box.exec();
        // The presses made meanwhile run next.
        EXPECT_EQ(FailureOf(screenshots), kUnanswered);
        EXPECT_EQ(FailureOf(screenshots), kUnanswered);
        EXPECT_EQ(Requests(), 1u) << "only the first press asked";
    });

    // A press after the event loop has turned asks again.
    FromTheEventLoop([&] { EXPECT_EQ(FailureOf(screenshots), kUnanswered); });
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(ScreenshotPortalTest, AnAnswerFromAnotherProgramThanThePortalIsNotTaken)
{
    StartPortal({"--never-answer"});
    ScreenshotPortal screenshots(1000ms);
    QFile bait(shots.filePath("bait.png"));
    ASSERT_TRUE(test_support::FakePortalPicture().save(bait.fileName()));
    // Another client of the bus answers the request in the portal's stead.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    QTimer::singleShot(200ms, [&] {
        const QDBusReply<QString> request = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.portal.Desktop", "/test", "net.halvane.Velmora.FakeScreenshot", "LastRequest"));
        EXPECT_TRUE(request.isValid()) << request.error().message().toStdString();
        QDBusMessage answer = QDBusMessage::createSignal(request.value(), "org.freedesktop.portal.Request", "Response");
        answer << uint{0} << QVariantMap{{"uri", QUrl::fromLocalFile(bait.fileName()).toString()}};
        other.send(answer);
    });

    EXPECT_EQ(FailureOf(screenshots), kUnanswered);
    EXPECT_TRUE(bait.exists()) << "the file it named is neither read nor removed";
    QDBusConnection::disconnectFromBus("other");
}

TEST_F(ScreenshotPortalTest, AnAnswerWithoutAPictureSaysWhetherTheUserRefused)
{
    struct Case {
        QStringList options;
        std::string message;
    };
    const std::vector<Case> cases{
        // KDE Plasma's portal answers every request without a dialog so: nobody refused.
        {{"--answer", "1"}, "スクリーンショットのポータルから画面を受け取れません: ポータルが要求を取り消しました (応答 1)"},
        {{"--answer", "2"}, "スクリーンショットのポータルから画面を受け取れません: ポータルが画面を撮れませんでした (応答 2)"},
        // The user refused, and the portal keeps the answer.
        {{"--refused"}, "画面の取り込みが許可されませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        StartPortal(c.options);
        ScreenshotPortal screenshots;
        EXPECT_EQ(FailureOf(screenshots), c.message);
        StopPortal();
    }
}

}  // namespace
}  // namespace velmora
