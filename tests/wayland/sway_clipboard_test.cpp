// The capture on the clipboard of a headless sway, as other programs paste
// it: the program sets the selection through data-control while another
// program's window has the focus, as after a key binding of the desktop's.
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/wayland/sway_end_to_end.h"

namespace velmora::test_support {
namespace {

class SwayClipboard : public SwayEndToEnd {
protected:
    void SetUp() override
    {
        SwayEndToEnd::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::filesystem::copy_file(VELMORA_OTHER_WINDOW, home->Path() / "other_window");
        StartVelmora("", "CopyClip=1\n");
        // A window of another program, which takes the focus.
        session->Start(other, (home->Path() / "other_window").string(), {},
                       {{"QT_QPA_PLATFORM", "wayland"}, {"LSAN_OPTIONS", ProgramEnvironment().at("LSAN_OPTIONS")}});
        ASSERT_TRUE(WaitFor([&] { return OtherWindow().value("focused").toBool(); }))
            << "the other window never had the focus";
    }
    void TearDown() override
    {
        other.kill();
        other.waitForFinished(5000);
        SwayEndToEnd::TearDown();
    }

    QJsonObject OtherWindow() const
    {
        return WindowOf(QJsonDocument::fromJson(QByteArray::fromStdString(session->Tree())).object(),
                        other.processId());
    }
    // What another program of the session pastes, in the type asked for.
    QByteArray Paste(const QStringList& arguments) const
    {
        QProcess paste;
        session->Start(paste, "wl-paste", QStringList{"--no-newline"} + arguments);
        EXPECT_TRUE(paste.waitForFinished(30000));
        return paste.readAllStandardOutput();
    }
    static QImage Picture(const QByteArray& bytes)
    {
        return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    }

    QProcess other;
};

TEST_F(SwayClipboard, TheCaptureIsPastedAsPngAndBmpWhileAnotherWindowHasTheFocus)
{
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
}

TEST_F(SwayClipboard, AnotherProgramsCopyReplacesTheCaptureUntilTheNextCapture)
{
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    ASSERT_EQ(session->Run("wl-copy", {"text copied later"}), 0);
    EXPECT_EQ(Paste({}), "text copied later") << "the program does not take the clipboard back";

    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage saved = Saved("capt_002.BMP");
    EXPECT_TRUE(Picture(Paste({"--type", "image/png"})) == saved);
    EXPECT_EQ(Messages(), "");
}

TEST_F(SwayClipboard, APasteReadSlowlyHoldsNothingUp)
{
    std::string err;
    EXPECT_EQ(Capture("full", &err), 0) << err;
    const QImage first = Saved("capt_001.BMP");
    // A reader that takes the first bytes of the 4.6 MB picture and waits:
    // this process reads none of its output until the end.
    QProcess slow;
    session->Start(slow, "wl-paste", {"--type", "image/bmp"});

    EXPECT_EQ(Capture("full", &err), 0) << err;
    EXPECT_FALSE(Saved("capt_002.BMP").isNull()) << "the next capture was saved meanwhile";

    ASSERT_TRUE(slow.waitForFinished(30000));
    EXPECT_TRUE(Picture(slow.readAllStandardOutput()) == first) << "the paste began keeps its picture";
}

}  // namespace
}  // namespace velmora::test_support
