// The real program as a Wayland client of a headless sway, its captures
// compared pixel for pixel with grim's pictures of the same screen.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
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

// The process's full-screen windows in the layout tree that the screen shows.
int ShownFullScreenWindows(const QJsonObject& node, qint64 pid)
{
    int count = node.value("pid").toInteger() == pid && node.value("fullscreen_mode").toInt() == 1 &&
                node.value("visible").toBool();
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            count += ShownFullScreenWindows(child.toObject(), pid);
        }
    }
    return count;
}

// The bench's pointer (tests/wayland/bench_pointer.cpp) in the session: a
// line written, its answer read.
class BenchPointer {
public:
    BenchPointer(const SwaySession& session, const fs::path& program, const std::string& lsanOptions)
    {
        session.Start(process_, program.string(), {"1920", "800"}, {{"LSAN_OPTIONS", lsanOptions}});
        ready_ = Answer() == "ready";
    }
    ~BenchPointer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    BenchPointer(const BenchPointer&) = delete;
    BenchPointer& operator=(const BenchPointer&) = delete;

    bool Ready() const { return ready_; }
    bool Do(const std::string& command)
    {
        process_.write(QByteArray::fromStdString(command + "\n"));
        return Answer() == "done";
    }

private:
    std::string Answer()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                return {};
            }
        }
        return process_.readLine().trimmed().toStdString();
    }

    QProcess process_;
    bool ready_ = false;
};

// The region's selection covers each output with the frozen screen; a drag
// with the session's pointer from one output onto the other saves what grim
// saw there before.
TEST_F(SwayEndToEnd, ARegionDraggedAcrossBothOutputsIsWhatTheScreenShowedThere)
{
    fs::copy_file(VELMORA_BENCH_POINTER, home->Path() / "bench_pointer");
    BenchPointer pointer(*session, home->Path() / "bench_pointer", ProgramEnvironment().at("LSAN_OPTIONS"));
    ASSERT_TRUE(pointer.Ready()) << "the session has no pointer";
    // Out of the way, in the second output's far corner.
    ASSERT_TRUE(pointer.Do("move 1910 630"));
    StartVelmora("");
    const std::optional<QImage> screen = SteadyScreen();
    ASSERT_TRUE(screen);

    QProcess request;
    session->Start(request, Program().string(), {"--capture", "region"}, ProgramEnvironment());
    ASSERT_TRUE(WaitFor([&] {
        return ShownFullScreenWindows(QJsonDocument::fromJson(QByteArray::fromStdString(session->Tree())).object(),
                                      velmora.processId()) == 2;
    })) << "no selection window on each output: " << session->Tree();
    // From the first output, 80 pixels off its right edge, onto the second.
    const QRect area(1200, 300, 150, 100);
    for (const char* step : {"move 1200 300", "press", "move 1300 350", "move 1350 400", "release"}) {
        ASSERT_TRUE(pointer.Do(step)) << step;
    }
    ASSERT_TRUE(request.waitForFinished(30000));
    EXPECT_EQ(request.exitCode(), 0) << request.readAllStandardError().toStdString();
    const QImage saved = Saved("capt_001.BMP");
    ASSERT_EQ(saved.size(), area.size());
    EXPECT_TRUE(saved == screen->copy(area)) << "the region differs from grim's picture of it";
    EXPECT_EQ(Messages(), "");
}

TEST_F(SwayEndToEnd, ACaptureRequestWithNoProgramRunningSaysSo)
{
    std::string err;
    EXPECT_EQ(Capture("full", &err), 1);
    EXPECT_NE(err.find("起動中の Velmora が見つかりません"), std::string::npos) << err;
}

}  // namespace
}  // namespace velmora::test_support
