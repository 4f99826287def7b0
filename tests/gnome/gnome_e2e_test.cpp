// The real program in the bench's headless GNOME Shell (tests/gnomebench),
// through its shell extension: each capture pixel for pixel what the shell's
// own screenshots show, the hotkeys pressed through Mutter's remote desktop,
// the clipboard read back through it, and the shell's own keys refused by name.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include "platform/gnome/shell_extension_names.h"
#include "tests/wayland/sway_end_to_end.h"
#include "tests/wayland/sway_session.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keys GNOME leaves free (Print, Shift+Print and Alt+Print are its own screenshots').
constexpr const char* kFreeKeys = "KeyFullScreen=44\nModFullScreen=2\nKeyActiveWindow=44\nModActiveWindow=3\n"
                                  "KeyMouseWindow=123\nModMouseWindow=0\nKeyRegion=44\nModRegion=6\n";

class GnomeEndToEnd : public SwayEndToEnd {
protected:
    void SetUp() override
    {
        SwayEndToEnd::SetUp();
        if (IsSkipped()) {
            return;
        }
        program = session->Variable("VELMORA_GNOMEBENCH_PROGRAM");
        ASSERT_FALSE(program.empty());
    }
    void TearDown() override
    {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(5000);
        }
        SwayEndToEnd::TearDown();
    }

    int Probe(const QStringList& arguments, std::string* err = nullptr) const
    {
        return session->Run(VELMORA_GNOME_PROBE, arguments, err);
    }
    // The shell's own picture: "screen" or "window" (the focused one).
    std::optional<QImage> ShellPicture(const char* what) const
    {
        const fs::path file = home->Path() / "shell.png";
        fs::remove(file);
        std::string err;
        if (Probe({what, QString::fromStdString(file.string())}, &err) != 0) {
            std::cerr << err;
            return std::nullopt;
        }
        return QImage(QString::fromStdString(file.string()));
    }
    // Where the focused window's frame lies on the screen.
    std::optional<QRect> FocusedFrame() const
    {
        QProcess probe;
        session->Start(probe, VELMORA_GNOME_PROBE, {"frame"});
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0) {
            return std::nullopt;
        }
        const QStringList numbers = QString::fromUtf8(probe.readAllStandardOutput()).split(' ');
        return QRect(numbers.value(0).toInt(), numbers.value(1).toInt(), numbers.value(2).toInt(), numbers.value(3).toInt());
    }
    // The shell's picture of the screen once two in a row are the same.
    std::optional<QImage> SteadyShellScreen() const
    {
        std::optional<QImage> last = ShellPicture("screen");
        for (int attempt = 0; attempt < 50 && last; ++attempt) {
            std::optional<QImage> now = ShellPicture("screen");
            if (now && *now == *last) {
                return now;
            }
            last = now;
        }
        return std::nullopt;
    }
    // Starts the program, its settings file holding the lines; waits for its
    // window to have the focus and the screen to settle.
    void StartInShell(const std::string& settingLines) { StartInShell(settingLines, program); }
    void StartInShell(const std::string& settingLines, const std::string& executable)
    {
        std::ofstream(SettingsFile()) << "[Setting]\nSaveFolder=" << Captures().string() << "\nAfterPreview=0\n"
                                      << settingLines;
        home->GiveToUser(SettingsFile());
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        session->Start(velmora, executable, {}, ProgramEnvironment());
        ASSERT_TRUE(WaitFor([&] { return ShellPicture("window").has_value(); })) << "no window ever had the focus";
        ASSERT_TRUE(SteadyShellScreen().has_value());
    }
    // Another program's window, focused and on the screen.
    void ShowOtherWindow()
    {
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        session->Start(other, VELMORA_OTHER_WINDOW, {}, ProgramEnvironment());
    }
    // What a press of the chord saved, the shell's screen just before and
    // just after it (the top bar's clock may turn meanwhile), and the time
    // from the press to the file.
    struct Press {
        QImage saved;
        QImage before;
        QImage after;
        double milliseconds = 0;

        // Whether the capture is the area of the screen before or after.
        bool Shows(const QRect& area) const { return saved == before.copy(area) || saved == after.copy(area); }
    };
    Press PressAndSave(const char* chord, const char* name) const
    {
        Press press;
        press.before = ShellPicture("screen").value_or(QImage()).convertToFormat(QImage::Format_RGB32);
        const fs::path file = Captures() / name;
        const Clock::time_point pressed = Clock::now();
        EXPECT_EQ(Probe({"keys", chord}), 0);
        EXPECT_TRUE(WaitFor([&] { return CompleteBmp(file); })) << name << " never saved";
        press.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        std::cout << "press of " << chord << " to " << name << ": " << press.milliseconds << " ms\n";
        press.after = ShellPicture("screen").value_or(QImage()).convertToFormat(QImage::Format_RGB32);
        press.saved = Saved(name);
        return press;
    }

    std::string program;
    QProcess other;
};

// The other window opens in the middle of the screen over the program's, and
// takes the focus.
TEST_F(GnomeEndToEnd, TheThreeHotkeysSaveWhatTheShellShowsAndTheClipboardHoldsTheCapture)
{
    StartInShell(std::string(kFreeKeys) + "CopyClip=-1\n");
    const std::optional<QRect> own = FocusedFrame();
    ASSERT_TRUE(own.has_value()) << "the program's window is nowhere on the screen";
    ShowOtherWindow();
    std::optional<QRect> frame;
    ASSERT_TRUE(WaitFor([&] { return (frame = FocusedFrame()) && *frame != *own; })) << "the other window never had the focus";
    ASSERT_TRUE(own->contains(*frame)) << "the other window does not lie over the program's";
    const std::optional<QImage> screen = SteadyShellScreen();
    ASSERT_TRUE(screen.has_value());

    const Press full = PressAndSave("Control_L+Print", "capt_001.BMP");
    EXPECT_TRUE(full.Shows(screen->rect()));
    // The copy follows the saved file.
    const fs::path pasted = home->Path() / "pasted.png";
    EXPECT_TRUE(WaitFor([&] {
        return Probe({"clipboard", "image/png", QString::fromStdString(pasted.string())}) == 0 &&
               QImage(QString::fromStdString(pasted.string())).convertToFormat(QImage::Format_RGB32) == full.saved;
    })) << "the clipboard never held the capture";

    EXPECT_TRUE(PressAndSave("Control_L+Alt_L+Print", "capt_002.BMP").Shows(*frame));

    // Over both windows, the topmost; beside the other, the program's, as the screen shows it.
    const auto pointAt = [&](const QPoint& point) {
        return Probe({"pointer", QString::number(point.x()), QString::number(point.y())});
    };
    ASSERT_EQ(pointAt(frame->center()), 0);
    EXPECT_TRUE(PressAndSave("F12", "capt_003.BMP").Shows(*frame));
    ASSERT_EQ(pointAt({own->left() + 10, own->bottom() - 10}), 0);
    EXPECT_TRUE(PressAndSave("F12", "capt_004.BMP").Shows(*own));
    EXPECT_EQ(Messages(), "");
}

// The first box stays until it is answered, which no key of the bench can do.
TEST_F(GnomeEndToEnd, TheShellsOwnScreenshotKeyIsRefusedNamingItsSetting)
{
    StartInShell("");
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|ホットキーの登録に失敗しました！\r\n\r\n"
                          "スクリーン全体のキャプチャに割り当てられたキーは使えません。GNOME がこのキーを自分の機能に使っています "
                          "(設定 org.gnome.shell.keybindings show-screenshot-ui)。GNOME の「設定」→「キーボード」→"
                          "「ショートカットの表示とカスタマイズ」でそのキーを外すか、Velmora の「設定」→「キー設定」で"
                          "別のキーを選んでください。\f");
}

// Without the extension the session's other ways stay, the way to enable it
// told where they cannot capture: in the bench, with no portal, the whole
// screen too, which the start says. The extension is enabled again after.
TEST_F(GnomeEndToEnd, WithTheExtensionDisabledTheStartSaysHowToEnableIt)
{
    const std::string uuid = fs::path(VELMORA_SHELL_EXTENSION_FOLDER).filename().string();
    // What gnome-extensions asks the shell (which needs the system's settings schemas).
    const auto extensions = [&](const char* method) {
        return session->Run("gdbus", {"call", "--session", "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                                      "--method", QString("org.gnome.Shell.Extensions.") + method,
                                      QString::fromStdString(uuid)});
    };
    ASSERT_EQ(extensions("DisableExtension"), 0);
    struct Reenable {
        const SwaySession& session;
        std::function<int(const char*)> extensions;
        ~Reenable()
        {
            EXPECT_EQ(extensions("EnableExtension"), 0);
            EXPECT_TRUE(WaitFor([&] {
                return session.Run("gdbus", {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetNameOwner",
                                             VELMORA_SHELL_EXTENSION_BUS_NAME}) == 0;
            }));
        }
    } reenable{*session, extensions};
    StartInShell(kFreeKeys);
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|GNOME Shell の拡張機能 " + uuid + " を有効にしてから (gnome-extensions enable " + uuid +
                              "、または「拡張機能」アプリ)、Velmora を起動し直してください.\f");
}

// A build's own copy, say, beside the installed program.
TEST_F(GnomeEndToEnd, AnotherCopyOfTheProgramIsToldToStartTheOneTheExtensionAnswers)
{
    StartInShell(kFreeKeys, Program().string());
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|GNOME Shell の拡張機能 " VELMORA_SHELL_EXTENSION_UUID " はインストールされた " + program +
                              " にだけ答えます。そちらを起動してください.\f");
}

TEST_F(GnomeEndToEnd, TheExtensionRefusesOtherPrograms)
{
    QProcess probe;
    session->Start(probe, VELMORA_GNOME_PROBE, {"call-extension"});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), "org.freedesktop.DBus.Error.AccessDenied");
}

}  // namespace
}  // namespace velmora::test_support
