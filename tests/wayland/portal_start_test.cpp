// A portal that the session bus starts on demand, as desktops install them:
// nothing at start waits for it to run. Alone in its program, since its bus
// is made with the portal's service in it.
#include <fstream>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/wayland/global_shortcuts_portal.h"
#include "platform/wayland/screenshot_portal.h"
#include "tests/support/private_session_bus.h"
#include "tests/wayland/fake_portal_picture.h"

namespace velmora {
namespace {

TEST(PortalStartTest, APortalTheBusIsStartingIsNotWaitedForAndServesTheCapture)
{
    QTemporaryDir shots;
    // The portal takes its name only once the test lets it.
    const QString go = shots.filePath("go");
    const test_support::PrivateSessionBus bus({{"org.freedesktop.portal.Desktop",
                                                std::string(VELMORA_FAKE_SCREENSHOT_PORTAL) + " --wait-for " +
                                                    go.toStdString() + " " + shots.path().toStdString()}});
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    ScreenshotPortal screenshots;
    GlobalShortcutsPortal shortcuts{{{100, "full", "スクリーン全体"}}};

    EXPECT_TRUE(screenshots.Offered());
    EXPECT_FALSE(shortcuts.GrabsKeys()) << "the desktop's key bindings serve while the portal starts";
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.portal.Desktop"))
        << "neither answer waited for the portal";

    std::ofstream(go.toStdString()) << "";
    EXPECT_TRUE(screenshots.Take() == test_support::FakePortalPicture());
}

}  // namespace
}  // namespace velmora
