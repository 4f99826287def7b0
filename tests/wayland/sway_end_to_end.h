#pragma once

// The real program as a Wayland client of the bench's headless sway: starting
// it, asking it for captures and reading what it saved and said.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include "tests/wayland/sway_session.h"

namespace velmora::test_support {

// The window of the process in sway's layout tree, or an empty object.
inline QJsonObject WindowOf(const QJsonObject& node, qint64 pid)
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

inline QRect Rect(const QJsonObject& rect)
{
    return {rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
            rect.value("height").toInt()};
}

class SwayEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        session = SwaySession::Find(VELMORA_SWAYBENCH_DIR);
        if (!session) {
            GTEST_SKIP() << "no headless sway session (the bench needs root)";
        }
        home = std::make_unique<UserFolder>(*session);
        // Copies the user can reach: the build folder may lie in a home it cannot enter.
        std::filesystem::copy_file(VELMORA_EXECUTABLE, Program());
        std::filesystem::copy_file(VELMORA_LSAN_SUPPRESSIONS, home->Path() / "lsan.supp");
        for (const std::filesystem::path& folder : {Captures(), home->Path() / "config", home->Path() / "config" / "Halvane"}) {
            std::filesystem::create_directories(folder);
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

    std::filesystem::path Program() const { return home->Path() / "velmora"; }
    std::filesystem::path Captures() const { return home->Path() / "captures"; }
    std::filesystem::path SettingsFile() const { return home->Path() / "config" / "Halvane" / "Velmora.ini"; }
    std::map<std::string, std::string> ProgramEnvironment() const
    {
        return {{"HOME", home->Path().string()},
                // Full stacks, which reach the toolkit's functions that
                // tests/lsan.supp names: the fast unwinder stops in the Wayland
                // client library, whose frames carry no names.
                {"LSAN_OPTIONS",
                 "suppressions=" + (home->Path() / "lsan.supp").string() + ":fast_unwind_on_malloc=0"},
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
    void StartVelmora(const std::string& startupLines, const std::string& settingLines = "",
                      const std::map<std::string, std::string>& extraEnvironment = {})
    {
        std::ofstream(SettingsFile()) << startupLines << "[Setting]\nSaveFolder=" << Captures().string()
                                      << "\nAfterPreview=0\n" << settingLines;
        home->GiveToUser(SettingsFile());
        // sway opens the window on the focused output, and a test before may
        // have left the focus on the second; the tests' frames are read where
        // the first output's workspace is the layout's origin.
        ASSERT_EQ(session->Run("swaymsg", {"focus", "output", "HEADLESS-1"}), 0);
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        std::map<std::string, std::string> environment = ProgramEnvironment();
        environment.insert(extraEnvironment.begin(), extraEnvironment.end());
        session->Start(velmora, Program().string(), {}, environment);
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
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
        const std::filesystem::path file = Captures() / name;
        WaitFor([&] { return CompleteBmp(file); });
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    std::optional<SwaySession> session;
    std::unique_ptr<UserFolder> home;
    QProcess velmora;
};

}  // namespace velmora::test_support
