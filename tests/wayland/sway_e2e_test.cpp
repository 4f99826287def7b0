// The real program as a Wayland client of a headless sway, its captures
// compared pixel for pixel with grim's pictures of the same screen.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QImage>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "platform/application_id.h"
#include "tests/wayland/sway_end_to_end.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

TEST_F(SwayEndToEnd, WholeScreenAndActiveWindowAreWhatGrimSeesAndThePositionIsKept)
{
    StartVelmora("[Startup]\nLeft=300\nTop=200\n");
    const std::optional<QImage> screen = SteadyScreen();
    ASSERT_TRUE(screen);
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage full = Saved("capt_001.BMP");
    // Both outputs, as one picture of the layout.
    ASSERT_EQ(full.size(), QSize(1920, 800));
    ASSERT_EQ(full.size(), screen->size());
    EXPECT_TRUE(full == *screen) << "the whole screen differs from grim's";

    // The active window is the main window, floating with its title bar and borders.
    const std::optional<QImage> changed = SteadyScreen();
    ASSERT_TRUE(changed);
    const QJsonObject window = MainWindow();
    const QRect frame = Rect(window.value("rect").toObject()).united(Rect(window.value("deco_rect").toObject()));
    EXPECT_EQ(Capture("active", &err), 0) << err;
    const QImage active = Saved("capt_002.BMP");
    ASSERT_EQ(active.size(), frame.size());
    EXPECT_TRUE(active == changed->copy(frame)) << "the active window differs from grim's";
    EXPECT_EQ(Messages(), "");

    // sway places the window itself: the stored place stays as it was.
    session->Run("swaymsg", {QString("[pid=%1] kill").arg(velmora.processId())});
    ASSERT_TRUE(velmora.waitForFinished(10000));
    // Closed, it ends cleanly: the leak checker found nothing left unreleased.
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);
    std::ifstream file(SettingsFile());
    const std::string settings{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(settings.find("Left=300\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Top=200\n"), std::string::npos) << settings;
}

TEST_F(SwayEndToEnd, TheWindowUnderThePointerIsNotToldSoNothingIsSaved)
{
    StartVelmora("");
    std::string err;
    // A key binding is told that nothing was saved, and why.
    EXPECT_EQ(Capture("mouse", &err), 1);
    EXPECT_EQ(err, "velmora: このデスクトップはマウスの下のウィンドウを Velmora に知らせません\n");
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|このデスクトップはマウスの下のウィンドウを Velmora に知らせません.\f");
    EXPECT_TRUE(fs::is_empty(Captures()));
}

TEST_F(SwayEndToEnd, TheWindowCarriesTheApplicationIdThatNamesTheDesktopEntry)
{
    StartVelmora("");
    // The compositor and the portals find the program's desktop entry by it.
    EXPECT_EQ(MainWindow().value("app_id").toString().toStdString(), VELMORA_APPLICATION_ID);
}

TEST_F(SwayEndToEnd, ACaptureRequestWithNoProgramRunningSaysSo)
{
    std::string err;
    EXPECT_EQ(Capture("full", &err), 1);
    EXPECT_NE(err.find("起動中の Velmora が見つかりません"), std::string::npos) << err;
}

}  // namespace
}  // namespace velmora::test_support
