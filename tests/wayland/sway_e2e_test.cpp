// The real program as a Wayland client of a headless sway, its captures
// compared pixel for pixel with grim's pictures of the same screen.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/wayland/sway_session.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds deadline = 20s)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The window of the process in sway's layout tree, or an empty object.
QJsonObject WindowOf(const QJsonObject& node, qint64 pid)
{
    if (node.value("pid").toInteger() == pid && node.value("type").toString().endsWith("con")) {
        return node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (const QJsonObject found = WindowOf(child.toObject(), pid); !found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

QRect Rect(const QJsonObject& rect)
{
    return {rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
            rect.value("height").toInt()};
}

class SwayEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        session = SwaySession::Find();
        if (!session) {
            GTEST_SKIP() << "no headless sway session (the bench needs root)";
        }
        home = std::make_unique<UserFolder>(*session);
        // Copies the user can reach: the build folder may lie in a home it cannot enter.
        fs::copy_file(VELMORA_EXECUTABLE, Program());
        fs::copy_file(VELMORA_LSAN_SUPPRESSIONS, home->Path() / "lsan.supp");
        for (const fs::path& folder : {Captures(), home->Path() / "config", home->Path() / "config" / "Halvane"}) {
            fs::create_directories(folder);
            home->GiveToUser(folder);
        }
    }
    void TearDown() override
    {
        if (velmora.state() != QProcess::NotRunning) {
            velmora.kill();
            velmora.waitForFinished(5000);
        }
    }

    fs::path Program() const { return home->Path() / "velmora"; }
    fs::path Captures() const { return home->Path() / "captures"; }
    fs::path SettingsFile() const { return home->Path() / "config" / "Halvane" / "Velmora.ini"; }
    std::map<std::string, std::string> ProgramEnvironment() const
    {
        return {{"HOME", home->Path().string()},
                {"LSAN_OPTIONS", "suppressions=" + (home->Path() / "lsan.supp").string()},
                {"XDG_CONFIG_HOME", (home->Path() / "config").string()},
                {"VELMORA_MESSAGE_LOG", (home->Path() / "messages.log").string()}};
    }
    std::string Messages() const
    {
        std::ifstream file(home->Path() / "messages.log");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Starts the program and waits until its main window is on the screen and
    // stays unchanged.
    void StartVelmora(const std::string& startupLines)
    {
        std::ofstream(SettingsFile()) << startupLines << "[Setting]\nSaveFolder=" << Captures().string()
                                      << "\nAfterPreview=0\n";
        home->GiveToUser(SettingsFile());
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        session->Start(velmora, Program().string(), {}, ProgramEnvironment());
        ASSERT_TRUE(WaitFor([&] { return !MainWindow().isEmpty(); })) << "the main window never showed";
        ASSERT_TRUE(SteadyScreen().has_value());
    }
    QJsonObject MainWindow() const
    {
        return WindowOf(QJsonDocument::fromJson(QByteArray::fromStdString(session->Tree())).object(),
                        velmora.processId());
    }
    // grim's picture once two in a row are the same.
    std::optional<QImage> SteadyScreen() const
    {
        QImage last = session->Grim(home->Path());
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::this_thread::sleep_for(100ms);
            QImage now = session->Grim(home->Path());
            if (now == last) {
                return now;
            }
            last = now;
        }
        return std::nullopt;
    }
    int Capture(const char* target, std::string* err = nullptr) const
    {
        return session->Run(Program().string(), {"--capture", target}, err, ProgramEnvironment());
    }
    // The saved 24-bit BMP file once it is complete.
    QImage Saved(const char* name) const
    {
        const fs::path file = Captures() / name;
        WaitFor([&] { return CompleteBmp(file); });
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }
    static bool CompleteBmp(const fs::path& file)
    {
        std::ifstream stream(file, std::ios::binary);
        char header[26] = {};
        if (!stream.read(header, sizeof header)) {
            return false;
        }
        int32_t offset = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::memcpy(&offset, header + 10, sizeof offset);
        std::memcpy(&width, header + 18, sizeof width);
        std::memcpy(&height, header + 22, sizeof height);
        const uintmax_t rowBytes = (static_cast<uintmax_t>(width) * 3 + 3) / 4 * 4;
        std::error_code error;
        return fs::file_size(file, error) == static_cast<uintmax_t>(offset) + rowBytes * static_cast<uintmax_t>(std::abs(height));
    }

    std::optional<SwaySession> session;
    std::unique_ptr<UserFolder> home;
    QProcess velmora;
};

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
    std::ifstream file(SettingsFile());
    const std::string settings{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(settings.find("Left=300\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Top=200\n"), std::string::npos) << settings;
}

TEST_F(SwayEndToEnd, TheWindowUnderThePointerIsNotToldSoNothingIsSaved)
{
    StartVelmora("");
    std::string err;
    EXPECT_EQ(Capture("mouse", &err), 0) << err;
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|このデスクトップはマウスの下のウィンドウを Velmora に知らせません.\f");
    EXPECT_TRUE(fs::is_empty(Captures()));
}

TEST_F(SwayEndToEnd, ACaptureRequestWithNoProgramRunningSaysSo)
{
    std::string err;
    EXPECT_EQ(Capture("full", &err), 1);
    EXPECT_NE(err.find("起動中の Velmora が見つかりません"), std::string::npos) << err;
}

}  // namespace
}  // namespace velmora::test_support

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
