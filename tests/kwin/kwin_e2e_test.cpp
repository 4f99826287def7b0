// The installed program as a Wayland client of a headless KWin, its captures
// compared pixel for pixel with KWin's own pictures of the same screen (taken
// by a client of the tests' own, kwin_probe.cpp), its hotkeys read back from
// kglobalaccel and pressed through KWin's fake input; with another window
// active, its clipboard as another program pastes it and its flash as KWin
// shows it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// evdev codes, as the fake input presses them.
const QStringList kAltPrintScreen{"56", "99"};

QStringList Rect(const QRect& rect)
{
    return {QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
            QString::number(rect.height())};
}

// The tests of one bench's KWin session.
template <const char* Bench>
class KWinSessionTest : public testing::Test {
protected:
    // The program and the probe installed in the bench's prefix, with the
    // desktop entries that let KWin give them its pictures and fake input.
    static void SetUpTestSuite()
    {
        session = SwaySession::Find(Bench);
        if (!session) {
            return;
        }
        const fs::path prefix = session->Variable("VELMORA_KWIN_PREFIX");
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        install.start(VELMORA_CMAKE, {"--install", VELMORA_BUILD_DIR, "--prefix", QString::fromStdString(prefix)});
        ASSERT_TRUE(install.waitForFinished(60000));
        ASSERT_EQ(install.exitCode(), 0);
        fs::copy_file(VELMORA_KWIN_PROBE, prefix / "bin" / "velmora-kwin-probe", fs::copy_options::overwrite_existing);
        std::ofstream(prefix / "share" / "applications" / "velmora-kwin-probe.desktop")
            << "[Desktop Entry]\nType=Application\nName=Velmora test probe\nNoDisplay=true\n"
            << "Exec=" << (prefix / "bin" / "velmora-kwin-probe").string() << "\n"
            << "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"
            << "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
    }
    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override
    {
        if (!session) {
            GTEST_SKIP() << "no headless KWin session (the bench needs root) in " << Bench;
        }
        home = std::make_unique<UserFolder>(*session);
        fs::copy_file(VELMORA_LSAN_SUPPRESSIONS, home->Path() / "lsan.supp");
        for (const fs::path& folder : {Captures(), home->Path() / "config", home->Path() / "config" / "Halvane"}) {
            fs::create_directories(folder);
            home->GiveToUser(folder);
        }
        // KWin reads new desktop entries within a moment.
        ASSERT_TRUE(WaitFor([&] { return Probe({"workspace", PictureFile("authorised")}).has_value(); }, 10s))
            << "KWin never let the probe take pictures";
    }
    void TearDown() override
    {
        for (QProcess* process : {&velmora, &bands}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        // A program killed keeps its shortcuts: none is left for the next test.
        for (const char* action : {"full", "active", "mouse"}) {
            Probe({"release", "velmora", action});
        }
        Probe({"release", "velmora-test", "print"});
    }

    static fs::path Prefix() { return session->Variable("VELMORA_KWIN_PREFIX"); }
    fs::path Captures() const { return home->Path() / "captures"; }
    QString PictureFile(const char* name) const
    {
        return QString::fromStdString((home->Path() / name).string()) + ".bmp";
    }
    std::string Messages() const
    {
        std::ifstream file(home->Path() / "messages.log");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The probe's output; nullopt when it failed.
    std::optional<QByteArray> Probe(const QStringList& arguments) const
    {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        session->Start(probe, (Prefix() / "bin" / "velmora-kwin-probe").string(), arguments);
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            return std::nullopt;
        }
        return probe.readAllStandardOutput();
    }
    // What a KWin script reports; the script calls Report(text) on the probe.
    QByteArray Script(const std::string& body) const
    {
        const fs::path file = home->Path() / "script.js";
        std::ofstream(file) << "(function () {\n"
                            << body << "\n})();\n";
        const std::optional<QByteArray> report = Probe({"script", QString::fromStdString(file.string())});
        EXPECT_TRUE(report.has_value()) << body;
        return report.value_or(QByteArray());
    }
    // The frame of the window of that caption, or of the active window.
    std::optional<QRect> Frame(const QString& caption) const { return FrameOf(WindowWhere("caption", caption)); }
    std::optional<QRect> ActiveFrame() const { return FrameOf(WindowWhere("active", true)); }
    // Whether KWin shows that the window asks for attention.
    bool AsksForAttention(const QString& caption) const
    {
        return WindowWhere("caption", caption).value("attention").toBool();
    }
    // What KWin tells of the first window whose key has that value; empty for none.
    QJsonObject WindowWhere(const char* key, const QJsonValue& value) const
    {
        const QJsonArray windows = QJsonDocument::fromJson(Script(R"(
            var windows = workspace.clientList();
            var frames = [];
            for (var i = 0; i < windows.length; ++i) {
                var g = windows[i].frameGeometry;
                frames.push({caption: windows[i].caption, active: windows[i].active,
                             attention: windows[i].demandsAttention, frame: [g.x, g.y, g.width, g.height]});
            }
            callDBus("@SERVICE@", "/probe", "net.halvane.VelmoraProbe", "Report", JSON.stringify(frames));)"))
                                       .array();
        for (const QJsonValue window : windows) {
            if (window[key] == value) {
                return window.toObject();
            }
        }
        return {};
    }
    static std::optional<QRect> FrameOf(const QJsonObject& window)
    {
        if (window.isEmpty()) {
            return std::nullopt;
        }
        const QJsonArray frame = window["frame"].toArray();
        return QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
    }
    // Moves and sizes the window, and makes it the active one when asked.
    void Place(const QString& caption, const QRect& frame, bool activate) const
    {
        Script(QString(R"(
            var windows = workspace.clientList();
            for (var i = 0; i < windows.length; ++i) {
                if (windows[i].caption === "%1") {
                    windows[i].frameGeometry = {x: %2, y: %3, width: %4, height: %5};
                    if (%6) {
                        workspace.activeClient = windows[i];
                    }
                }
            }
            callDBus("@SERVICE@", "/probe", "net.halvane.VelmoraProbe", "Report", "placed");)")
                   .arg(caption)
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(activate ? "true" : "false")
                   .toStdString());
        ASSERT_TRUE(WaitFor([&] { return Frame(caption) == frame; })) << caption.toStdString();
    }
    QImage Picture(const QStringList& what, const char* name) const
    {
        EXPECT_TRUE(Probe(what + QStringList{PictureFile(name)}).has_value());
        return QImage(PictureFile(name)).convertToFormat(QImage::Format_RGB32);
    }
    // KWin's picture (of the workspace, or of an area) once two in a row are the same.
    std::optional<QImage> Steady(const QStringList& what) const
    {
        QImage last = Picture(what, "steady");
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::this_thread::sleep_for(50ms);
            QImage now = Picture(what, "steady");
            if (now == last) {
                return now;
            }
            last = now;
        }
        return std::nullopt;
    }
    QImage Shown(const QRect& rect) const
    {
        const std::optional<QImage> shown = Steady(QStringList{"area"} + Rect(rect));
        EXPECT_TRUE(shown) << "the screen never stood still";
        return shown.value_or(QImage());
    }

    // Starts the program and waits until its main window is shown. A
    // program that the test closes has its leaks checked at its end, which
    // needs full stacks: they reach the toolkit's functions that
    // tests/lsan.supp names past the graphics driver's frames.
    enum class Ends { Killed, Closed };
    void StartVelmora(const fs::path& program, Ends ends, const std::string& settingLines = "")
    {
        const fs::path settings = home->Path() / "config" / "Halvane" / "Velmora.ini";
        std::ofstream(settings) << "[Setting]\nSaveFolder=" << Captures().string() << "\nAfterPreview=0\n"
                                << settingLines;
        home->GiveToUser(settings);
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        std::map<std::string, std::string> environment = ProgramEnvironment();
        if (ends == Ends::Closed) {
            environment["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0";
        }
        session->Start(velmora, program.string(), {}, environment);
        ASSERT_TRUE(WaitFor([&] { return Frame("Velmora").has_value(); })) << "the main window never showed";
    }
    std::map<std::string, std::string> ProgramEnvironment() const
    {
        return {{"HOME", home->Path().string()},
                {"LSAN_OPTIONS", "suppressions=" + (home->Path() / "lsan.supp").string()},
                {"XDG_CONFIG_HOME", (home->Path() / "config").string()},
                {"VELMORA_MESSAGE_LOG", (home->Path() / "messages.log").string()}};
    }
    int Capture(const char* target) const
    {
        std::string err;
        const int code = session->Run((Prefix() / "bin" / "velmora").string(), {"--capture", target}, &err,
                                      ProgramEnvironment());
        EXPECT_EQ(code, 0) << err;
        return code;
    }
    QImage Saved(const char* name) const
    {
        const fs::path file = Captures() / name;
        EXPECT_TRUE(WaitFor([&] { return CompleteBmp(file); })) << name << " never came";
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }
    // kglobalaccel's shortcuts of the program, each action's name and keys,
    // in the order of the names; none where kglobalaccel has no component
    // of the program (it may drop one without shortcuts, or keep it).
    std::string Shortcuts() const
    {
        const std::optional<QByteArray> shortcuts = Probe({"shortcuts", "velmora"});
        if (!shortcuts) {
            return "";
        }
        QList<QByteArray> lines = shortcuts->split('\n');
        lines.removeAll(QByteArray());
        std::sort(lines.begin(), lines.end());
        return (lines.join('\n') + (lines.isEmpty() ? "" : "\n")).toStdString();
    }

    static inline std::optional<SwaySession> session;
    std::unique_ptr<UserFolder> home;
    QProcess velmora;
    QProcess bands;
};

constexpr char kKWinBench[] = VELMORA_KWINBENCH_DIR;
// The same screen at scale 2.
constexpr char kHiDpiKWinBench[] = VELMORA_HIDPI_KWINBENCH_DIR;
using KWinEndToEnd = KWinSessionTest<kKWinBench>;
using KWinHiDpi = KWinSessionTest<kHiDpiKWinBench>;

TEST_F(KWinEndToEnd, WholeScreenAndWindowsAreWhatKWinShowsAndTheHotkeysAreKWinsKeys)
{
    // The probe's coloured bands, partly under the program's window.
    session->Start(bands, (Prefix() / "bin" / "velmora-kwin-probe").string(), {"window"},
                   {{"QT_QPA_PLATFORM", "wayland"}});
    ASSERT_TRUE(WaitFor([&] { return Frame("velmora-probe").has_value(); }));
    StartVelmora(Prefix() / "bin" / "velmora", Ends::Closed);
    const QRect bandsFrame(100, 120, 640, 400);
    Place("velmora-probe", bandsFrame, false);
    const std::optional<QRect> velmoraFrame = Frame("Velmora");
    ASSERT_TRUE(velmoraFrame);
    const QRect mainFrame(QPoint(500, 380), velmoraFrame->size());
    Place("Velmora", mainFrame, true);
    EXPECT_EQ(Shortcuts(), "active 16777226\nfull 16777225\nmouse 16777275\nregion 50331657\n")
        << "F12, PrintScreen, SysReq (Alt+PrintScreen as KWin names it) and Shift+PrintScreen";

    // Each capture against KWin's picture of the steady screen before it:
    // the program's window shows each capture's name and size once saved.
    const std::optional<QImage> screen = Steady({"workspace"});
    ASSERT_TRUE(screen);
    ASSERT_EQ(Capture("full"), 0);
    const QImage full = Saved("capt_001.BMP");
    ASSERT_EQ(full.size(), QSize(1920, 1080));
    EXPECT_TRUE(full == *screen) << "the whole screen differs from KWin's";

    // The active window's frame, title bar and borders, without its shadow.
    QImage shown = Shown(mainFrame);
    ASSERT_EQ(Capture("active"), 0);
    const QImage active = Saved("capt_002.BMP");
    EXPECT_EQ(active.size(), mainFrame.size());
    EXPECT_TRUE(active == shown) << "the active window differs from KWin's";

    // The window under the pointer as the screen shows it, the program's
    // window over a corner of it.
    ASSERT_TRUE(Probe({"pointer", "200", "200"}));
    shown = Shown(bandsFrame);
    ASSERT_EQ(Capture("mouse"), 0);
    const QImage mouse = Saved("capt_003.BMP");
    ASSERT_EQ(mouse.size(), bandsFrame.size());
    EXPECT_TRUE(mouse == shown) << "the window under the pointer differs from KWin's";
    // The program's title bar, not the bands under it.
    const QRect titleBar(mainFrame.topLeft(), QSize(bandsFrame.right() - mainFrame.left(), 20));
    EXPECT_TRUE(mouse.copy(titleBar.translated(-bandsFrame.topLeft())) ==
                active.copy(titleBar.translated(-mainFrame.topLeft())))
        << "the covered corner is not what the screen shows";

    // A press of Alt+PrintScreen, the active window still.
    shown = Shown(mainFrame);
    ASSERT_TRUE(Probe(QStringList{"keys"} + kAltPrintScreen));
    EXPECT_TRUE(Saved("capt_004.BMP") == shown) << "the pressed capture differs from KWin's";
    EXPECT_EQ(Messages(), "");

    // Closed, the program ends cleanly and its shortcuts are gone.
    Script(R"(workspace.activeClient.closeWindow();
              callDBus("@SERVICE@", "/probe", "net.halvane.VelmoraProbe", "Report", "closed");)");
    ASSERT_TRUE(velmora.waitForFinished(10000));
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);
    EXPECT_EQ(Shortcuts(), "");
}

TEST_F(KWinEndToEnd, AKeyHeldElsewhereFailsAsOnX11AndACopyNoEntryNamesIsRefusedItsPictures)
{
    // PrintScreen held by another program's shortcut.
    ASSERT_EQ(Probe({"hold", "velmora-test", "print", "16777225"}), " 16777225\n");
    // A copy of the program that no desktop entry names.
    const fs::path copy = home->Path() / "velmora";
    fs::copy_file(Prefix() / "bin" / "velmora", copy);
    StartVelmora(copy, Ends::Killed);
    ASSERT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|ホットキーの登録に失敗しました！\r\n\r\n"
                          "スクリーン全体のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。\f");
    // Once the box, shown before the main window, is closed with Enter the
    // other three are bound. Enter again until then: the box may not have the
    // keyboard yet.
    EXPECT_TRUE(WaitFor([&] {
        return Shortcuts() == "active 16777226\nmouse 16777275\nregion 50331657\n" ||
               !Probe({"keys", "28"}).has_value();
    })) << Shortcuts();

    // The main window, once the box has gone, is the active window.
    ASSERT_TRUE(WaitFor([&] {
        const std::optional<QRect> active = ActiveFrame();
        return active && active == Frame("Velmora");
    }));
    ASSERT_TRUE(Probe(QStringList{"keys"} + kAltPrintScreen));
    ASSERT_TRUE(WaitFor([&] { return Messages().find("許可") != std::string::npos; })) << Messages();
    EXPECT_NE(Messages().find("KWin が画面の取り込みを許可しませんでした"), std::string::npos) << Messages();
    EXPECT_TRUE(fs::is_empty(Captures()));
    EXPECT_TRUE(Probe({"release", "velmora-test", "print"}));
}

// As after a key binding of the desktop's: another program's window is the
// active one.
TEST_F(KWinEndToEnd, WithAnotherWindowActiveTheCaptureIsPastedAndTheWindowAsksForAttention)
{
    StartVelmora(Prefix() / "bin" / "velmora", Ends::Killed, "CopyClip=1\n");
    session->Start(bands, (Prefix() / "bin" / "velmora-kwin-probe").string(), {"window"},
                   {{"QT_QPA_PLATFORM", "wayland"}});
    ASSERT_TRUE(WaitFor([&] { return Frame("velmora-probe").has_value(); }));
    Place("velmora-probe", QRect(100, 120, 640, 400), true);
    ASSERT_EQ(ActiveFrame(), Frame("velmora-probe"));
    ASSERT_FALSE(AsksForAttention("Velmora"));

    ASSERT_EQ(Capture("full"), 0);
    const QImage saved = Saved("capt_001.BMP");
    // What another program of the session pastes, once the copy is there.
    QImage pasted;
    EXPECT_TRUE(WaitFor([&] {
        QProcess paste;
        session->Start(paste, "wl-paste", {"--type", "image/png"});
        pasted = paste.waitForFinished(10000) ? QImage::fromData(paste.readAllStandardOutput()) : QImage();
        return !pasted.isNull();
    })) << "nothing to paste";
    EXPECT_TRUE(pasted.convertToFormat(QImage::Format_RGB32) == saved) << "the saved file's pixels, exactly";
    // The flash: an activation request that KWin does not grant but shows.
    EXPECT_TRUE(WaitFor([&] { return AsksForAttention("Velmora"); })) << "KWin never marked the window";
    EXPECT_EQ(ActiveFrame(), Frame("velmora-probe")) << "neither took the focus";
    EXPECT_EQ(Messages(), "");
}

TEST_F(KWinHiDpi, TheWholeScreenAndTheActiveWindowAreSavedAtThePhysicalPixels)
{
    StartVelmora(Prefix() / "bin" / "velmora", Ends::Killed);
    const std::optional<QRect> velmoraFrame = Frame("Velmora");
    ASSERT_TRUE(velmoraFrame);
    const QRect mainFrame(QPoint(100, 60), velmoraFrame->size());
    Place("Velmora", mainFrame, true);

    const std::optional<QImage> screen = Steady({"workspace"});
    ASSERT_TRUE(screen);
    ASSERT_EQ(Capture("full"), 0);
    const QImage full = Saved("capt_001.BMP");
    ASSERT_EQ(full.size(), QSize(1920, 1080)) << "a 960x540 layout at scale 2";
    EXPECT_TRUE(full == *screen) << "the whole screen differs from KWin's";

    const QImage shown = Shown(mainFrame);
    ASSERT_EQ(Capture("active"), 0);
    const QImage active = Saved("capt_002.BMP");
    EXPECT_EQ(active.size(), mainFrame.size() * 2);
    EXPECT_TRUE(active == shown) << "the active window differs from KWin's";
    EXPECT_EQ(Messages(), "");
}

}  // namespace
}  // namespace velmora::test_support
