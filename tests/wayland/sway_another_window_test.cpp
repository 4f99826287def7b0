// Captures on a headless sway while another program's window has the focus,
// as after a key binding of the desktop's: the clipboard that other programs
// paste from (set through data-control), and the flash (sway's urgency).
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/wayland/sway_end_to_end.h"

namespace velmora::test_support {
namespace {

class SwayAnotherWindow : public SwayEndToEnd {
protected:
    void TearDown() override
    {
        other.kill();
        other.waitForFinished(5000);
        SwayEndToEnd::TearDown();
    }

    // The program with the clipboard option on, then a window of another
    // program, which takes the focus.
    void StartBoth(const std::map<std::string, std::string>& velmoraEnvironment = {})
    {
        StartVelmora("", "CopyClip=1\n", velmoraEnvironment);
        std::filesystem::copy_file(VELMORA_OTHER_WINDOW, home->Path() / "other_window");
        session->Start(other, (home->Path() / "other_window").string(), {},
                       {{"QT_QPA_PLATFORM", "wayland"}, {"LSAN_OPTIONS", ProgramEnvironment().at("LSAN_OPTIONS")}});
        ASSERT_TRUE(WaitFor([&] { return OtherWindow().value("focused").toBool(); }))
            << "the other window never had the focus";
    }
    QJsonObject Tree() const { return QJsonDocument::fromJson(QByteArray::fromStdString(session->Tree())).object(); }
    QJsonObject OtherWindow() const { return WindowOf(Tree(), other.processId()); }
    // What another program of the session pastes, in the type asked for.
    QByteArray Paste(const QStringList& arguments) const
    {
        QProcess paste;
        session->Start(paste, "wl-paste", QStringList{"--no-newline"} + arguments);
        EXPECT_TRUE(paste.waitForFinished(30000));
        return paste.readAllStandardOutput();
    }
    // The program ends as ever when its window is closed, leaving nothing
    // behind (the leak checker would say so in the exit code).
    void ExpectCleanEnd()
    {
        session->Run("swaymsg", {QString("[pid=%1] kill").arg(velmora.processId())});
        ASSERT_TRUE(velmora.waitForFinished(10000));
        EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(velmora.exitCode(), 0);
    }
    static QImage Picture(const QByteArray& bytes)
    {
        return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    }

    QProcess other;
};

TEST_F(SwayAnotherWindow, TheCaptureIsPastedAsPngAndBmpWhileAnotherWindowHasTheFocus)
{
    StartBoth();
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage saved = Saved("capt_001.BMP");
    ASSERT_FALSE(saved.isNull());

    const QList<QByteArray> types = Paste({"--list-types"}).split('\n');
    EXPECT_EQ(types.value(0), "application/x-qt-image");
    EXPECT_EQ(types.value(1), "image/png") << "PNG first, as on X11";
    EXPECT_TRUE(types.contains("image/bmp"));
    EXPECT_TRUE(types.contains("image/jpeg"));
    for (const char* type : {"image/png", "image/bmp"}) {
        EXPECT_TRUE(Picture(Paste({"--type", type})) == saved) << type << ": the saved file's pixels, exactly";
    }
    EXPECT_EQ(Messages(), "");
    EXPECT_TRUE(OtherWindow().value("focused").toBool()) << "the copy took no focus";
    ExpectCleanEnd();
}

TEST_F(SwayAnotherWindow, AnotherProgramsCopyReplacesTheCaptureUntilTheNextCapture)
{
    StartBoth();
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    ASSERT_EQ(session->Run("wl-copy", {"text copied later"}), 0);
    EXPECT_EQ(Paste({}), "text copied later") << "the program does not take the clipboard back";

    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage saved = Saved("capt_002.BMP");
    EXPECT_TRUE(Picture(Paste({"--type", "image/png"})) == saved);
    EXPECT_EQ(Messages(), "");
    ExpectCleanEnd();
}

TEST_F(SwayAnotherWindow, APasteReadSlowlyHoldsNothingUp)
{
    StartBoth();
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage first = Saved("capt_001.BMP");
    // A reader that takes the first bytes of the 4.6 MB picture and waits:
    // this process reads none of its output until the end.
    QProcess slow;
    session->Start(slow, "wl-paste", {"--type", "image/bmp"});
    // Its first bytes show that the paste has begun before the next capture
    // takes the clipboard.
    ASSERT_TRUE(slow.waitForReadyRead(10000));

    EXPECT_EQ(Capture("full", &err), 0) << err;
    EXPECT_FALSE(Saved("capt_002.BMP").isNull()) << "the next capture was saved meanwhile";

    ASSERT_TRUE(slow.waitForFinished(30000));
    EXPECT_TRUE(Picture(slow.readAllStandardOutput()) == first) << "the paste began keeps its picture";
}

// The window's urgent state, as sway reports its changes.
class UrgencyEvents {
public:
    // Returns once sway reports the changes: a mark set on the window `pid`
    // has come through.
    UrgencyEvents(const SwaySession& session, qint64 pid)
    {
        session.Start(monitor_, "swaymsg", {"-t", "subscribe", "-m", "-r", R"(["window"])"});
        EXPECT_TRUE(WaitFor([&] {
            session.Run("swaymsg", {QString("[pid=%1] mark --add --toggle subscribed").arg(pid)});
            Read();
            return marked_;
        })) << "sway reported no window change";
    }
    ~UrgencyEvents()
    {
        monitor_.kill();
        monitor_.waitForFinished(5000);
    }
    UrgencyEvents(const UrgencyEvents&) = delete;
    UrgencyEvents& operator=(const UrgencyEvents&) = delete;

    // The urgent states of the process's window, in the order sway set them.
    std::vector<bool> Of(qint64 pid)
    {
        Read();
        std::vector<bool> states;
        for (const QJsonObject& event : events_) {
            const QJsonObject window = event.value("container").toObject();
            if (event.value("change").toString() == "urgent" && window.value("pid").toInteger() == pid) {
                states.push_back(window.value("urgent").toBool());
            }
        }
        return states;
    }

private:
    void Read()
    {
        monitor_.waitForReadyRead(100);
        while (monitor_.canReadLine()) {
            events_.push_back(QJsonDocument::fromJson(monitor_.readLine()).object());
            marked_ = marked_ || events_.back().value("change").toString() == "mark";
        }
    }

    QProcess monitor_;
    std::vector<QJsonObject> events_;
    bool marked_ = false;
};

TEST_F(SwayAnotherWindow, TheFlashMarksTheWindowUrgentAndTakesTheMarkBack)
{
    StartBoth();
    UrgencyEvents urgency(*session, other.processId());
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    EXPECT_TRUE(WaitFor([&] { return urgency.Of(velmora.processId()).size() >= 2; }));
    EXPECT_EQ(urgency.Of(velmora.processId()), (std::vector<bool>{true, false})) << "once per flash";
    EXPECT_FALSE(MainWindow().value("urgent").toBool());
    EXPECT_TRUE(OtherWindow().value("focused").toBool()) << "the flash took no focus";
}

// A compositor without sway's IPC gets an activation request; sway shows it
// as urgency, which the protocol cannot take back.
TEST_F(SwayAnotherWindow, WithoutSwaysIpcTheFlashIsAnActivationRequest)
{
    StartBoth({{"SWAYSOCK", ""}});
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    EXPECT_TRUE(WaitFor([&] { return MainWindow().value("urgent").toBool(); })) << "sway never marked the window";
    EXPECT_TRUE(OtherWindow().value("focused").toBool()) << "the flash took no focus";
}

}  // namespace
}  // namespace velmora::test_support
