// The session's end, the session manager's commit, the captures other programs
// hand over and a close whose settings cannot be stored, as the main window
// meets them.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kFullScreen = 100;
constexpr int32_t kActiveWindow = 101;
// The answer for a handed-over capture that the program's end prevents.
constexpr char kEndedText[] = "Velmora が終了したため、キャプチャは保存されませんでした";

class SessionEndTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // With no valid folder, captures would fail for reasons the tests do not mean.
        ASSERT_TRUE(saveFolder_.isValid());
    }
    fs::path SaveFolder() const { return saveFolder_.path().toStdString(); }
    // The save folder and, with `openAfterCapture`, a box during each capture
    // once its file is saved (no application is associated with BMP files).
    void StoreSaveFolder(const fs::path& folder, bool openAfterCapture) const
    {
        // In the store -1 stands for a switched-on option and 0 for one that is off.
        WriteStore("[Setting]\nSaveFolder=" + folder.string() + "\nAfterPreview=0\nAfterOpen=" +
                   (openAfterCapture ? "-1" : "0") + "\n");
    }
    // Names are written as section and key, such as "Setting/FileHeader". A missing one gives
    // "(none)", which differs from a value stored empty.
    std::string StoredValue(const std::string& name) const
    {
        for (const auto& [storedName, value] : StoredValues()) {
            if (storedName == name) {
                return value;
            }
        }
        return "(none)";
    }

private:
    QTemporaryDir saveFolder_;
};

TEST_F(SessionEndTest, TheEndWaitsForTheCaptureInProgressThenStoresOnceAndTakesNoMore)
{
    StoreSaveFolder(SaveFolder(), true);
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    int ends = 0;
    size_t storedWhileCapturing = 0;
    // Runs while the box is open and therefore inside the capture, after its file was saved. What
    // happens here meets a window that is still busy.
    boxes.onShow = [&](const auto&) {
        // The session ends while the capture's box is open; another press and
        // a handed-over capture come meanwhile.
        Control<QLineEdit>(frmMain, "txtSaveFileHead").setText("shot_");
        frmMain.EndWithSession([&] { ++ends; });
        // Both are accepted by the fakes, yet neither may start a capture: a single screen capture
        // is expected in the end.
        EXPECT_TRUE(hotkeys.Press(kFullScreen));
        EXPECT_TRUE(captureRequests.Request(kFullScreen));
        // Still the three values StoreSaveFolder wrote. The window's own store writes eleven, so a
        // store made too early would show here.
        storedWhileCapturing = StoredValues().size();
        EXPECT_EQ(ends, 0);
    };
    ASSERT_TRUE(hotkeys.Press(kFullScreen));
    ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));

    EXPECT_EQ(storedWhileCapturing, 3u);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(StoredValues().size(), 11u);
    // The head typed during the capture is stored, because storing waits for the end. The file
    // itself keeps capt_001, the name it was saved under before the change.
    EXPECT_EQ(StoredValue("Setting/FileHeader"), "shot_");
    EXPECT_TRUE(fs::exists(SaveFolder() / "capt_001.BMP"));
    EXPECT_EQ(screen.captures.size(), 1u);
    // The handed-over capture is not dropped silently: its caller learns that the program has
    // ended.
    EXPECT_EQ(captureRequests.answers, std::vector<std::string>{kEndedText});
    EXPECT_TRUE(frmMain.Closed());

    // Nothing stores again: not another end, not a close, not the end of the event loop.
    fs::remove(StoreFile());
    // With the file removed, any further store would bring it back. This second end does not call
    // its callback either, so the count stays at 1.
    frmMain.EndWithSession([&] { ++ends; });
    frmMain.close();
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(StoreFile()));
    EXPECT_EQ(ends, 1);
}

TEST_F(SessionEndTest, TheSessionManagersCommitIsNotStoredAgainAtTheEndUnlessSomethingChanged)
{
    for (const bool changedAfterCommit : {false, true}) {
        SCOPED_TRACE(changedAfterCommit ? "changed after the commit" : "unchanged");
        // Closes the previous round's window. It also runs before the first window exists and once
        // more after the test, so TearDown must stand repeated calls.
        TearDown();
        StoreSaveFolder(SaveFolder(), false);
        TfrmMain& frmMain = MakeWindow();
        Control<QLineEdit>(frmMain, "txtSaveFileHead").setText("shot_");
        frmMain.StoreSettingsForSession();
        EXPECT_EQ(StoredValue("Setting/FileHeader"), "shot_");
        EXPECT_FALSE(frmMain.Closed());

        // Removed after the commit, so that its presence later tells whether the end wrote it
        // again.
        fs::remove(StoreFile());
        if (changedAfterCommit) {
            // The settings now differ from those committed, so the end has something to store.
            Control<QCheckBox>(frmMain, "chkCopyClip").setChecked(true);
        }
        bool ended = false;
        frmMain.EndWithSession([&] { ended = true; });
        // No capture is in progress, so the callback has already run when EndWithSession returns.
        EXPECT_TRUE(ended);
        EXPECT_EQ(fs::exists(StoreFile()), changedAfterCommit);
    }
}

TEST_F(SessionEndTest, AHandedOverCaptureIsAnsweredOnceSavedOrBeforeItsFailureIsShown)
{
    struct Case {
        const char* what;
        fs::path folder;
        int32_t id;
        std::string answer;
    };
    const Case cases[] = {
        // The answer comes before the options run: here before the launch's box.
        {"saved", SaveFolder(), kFullScreen, "saved"},
        {"not saved", SaveFolder() / "missing", kFullScreen,
         "ファイル " + (SaveFolder() / "missing" / "capt_001.BMP").string() + " を作成できません"},
        {"no window", SaveFolder(), kActiveWindow, "キャプチャするウィンドウが見つからないため、保存しませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // What the fakes recorded in the previous round would otherwise be taken for this one's.
        boxes.shown.clear();
        captureRequests.answers.clear();
        StoreSaveFolder(c.folder, true);
        std::vector<std::string> answersWhenShown;
        // Copies the answers given by the moment a box opens. If the box came first the copy would
        // be empty, so the comparison below proves the order.
        boxes.onShow = [&](const auto&) { answersWhenShown = captureRequests.answers; };
        MakeWindow();
        ShowWindow();
        ASSERT_TRUE(captureRequests.Request(c.id));
        ASSERT_TRUE(WaitUntil([&] { return !captureRequests.answers.empty(); }));
        EXPECT_EQ(captureRequests.answers, std::vector<std::string>{c.answer});
        // A round that shows no box has no order to check; its answer alone counts.
        if (!boxes.shown.empty()) {
            EXPECT_EQ(answersWhenShown, std::vector<std::string>{c.answer});
        }
    }
}

TEST_F(SessionEndTest, SettingsThatCannotBeStoredRefuseOneCloseAndTheNextEndsTheProgram)
{
    for (const bool mendedMeanwhile : {false, true}) {
        SCOPED_TRACE(mendedMeanwhile ? "mended before the second close" : "still failing");
        TearDown();
        boxes.shown.clear();
        TfrmMain& frmMain = MakeWindow();
        ShowWindow();
        // A folder where the settings file should be: nothing can be written.
        fs::remove_all(StoreFile());
        // Opening a directory for writing fails with EISDIR, whose text the message must carry.
        fs::create_directories(StoreFile());
        // The first close is refused: one box explains why, and the window stays open.
        Control<QPushButton>(frmMain, "cmdEnd").click();
        QApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Velmora");
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(boxes.shown[0].text, "キー Startup の作成に失敗しました.\n設定ファイル " + StoreFile() +
                                           " に書き込めません: " + std::strerror(EISDIR) +
                                           "\nもう一度閉じると、設定を保存できなくても Velmora を終了します。");
        EXPECT_TRUE(frmMain.isVisible());

        if (mendedMeanwhile) {
            // The directory is empty, so remove() can delete it and the next store finds a free
            // path.
            fs::remove(StoreFile());
        }
        // This close comes through the native window instead of the button, and still counts as
        // the second attempt.
        frmMain.windowHandle()->close();
        ASSERT_TRUE(WaitUntil([&] { return !frmMain.isVisible(); }));
        // No second box, even when storing fails again.
        EXPECT_EQ(boxes.shown.size(), 1u);
        // Once mended, the second close writes the file; otherwise the directory is still in its
        // place.
        EXPECT_EQ(fs::is_regular_file(StoreFile()), mendedMeanwhile);
    }
}

}  // namespace
}  // namespace velmora::test_support
