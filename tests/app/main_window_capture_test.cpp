// Presses reaching the main window: when they run, and what the window shows
// while a capture runs and after it.
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTemporaryDir>

#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// The id the tests hand to hotkeys.Press for a capture of the FullScreen target.
constexpr int32_t kFullScreen = 100;

class MainWindowCaptureTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(saveFolder_.isValid());
    }
    fs::path SaveFolder() const { return saveFolder_.path().toStdString(); }
    // Call it before MakeWindow, as the window takes over the stored values while it is built.
    // AfterPreview=0 starts it with the preview collapsed.
    void StoreSaveFolder(const fs::path& folder) const
    {
        WriteStore("[Setting]\r\nSaveFolder=" + folder.string() + "\r\nAfterPreview=0\r\n");
    }

private:
    QTemporaryDir saveFolder_;
};

TEST_F(MainWindowCaptureTest, APressWhileAMessageBoxIsOpenRunsOnceTheBoxIsClosed)
{
    struct Case {
        const char* what;
        bool startUpBox;  // else the box of a capture that cannot save
    };
    for (const Case& c : {Case{"start-up box", true}, Case{"capture's box", false}}) {
        SCOPED_TRACE(c.what);
        // Destroys the window of the round before, so that its state cannot reach this one. In the
        // first round there is no window and only pending events are run.
        TearDown();
        boxes.shown.clear();
        screen.captures.clear();
        // Frees the F12 taken in the first round, so the second round's window starts without a
        // box and the first box seen is the capture's.
        hotkeys = {};
        const fs::path folder = c.startUpBox ? SaveFolder() : SaveFolder() / "missing";
        StoreSaveFolder(folder);
        if (c.startUpBox) {
            // The window-under-the-mouse key is taken: its box opens while the window is being built.
            hotkeys.taken.insert({.keysym = "F12"});
        }
        std::optional<size_t> capturesWhileOpen;
        // Only the first box presses the key. In the second round the held-back capture fails to
        // save too and opens a box of its own, where another press would ask for yet another
        // capture.
        boxes.onShow = [&](const auto&) {
            if (!capturesWhileOpen) {
                EXPECT_TRUE(hotkeys.Press(kFullScreen));
                capturesWhileOpen = screen.captures.size();
            }
        };
        MakeWindow();
        ShowWindow();
        if (!c.startUpBox) {
            ASSERT_TRUE(hotkeys.Press(kFullScreen));
        }
        ASSERT_TRUE(capturesWhileOpen.has_value());
        // While the box is open the press must not have captured: the count is still 0 at
        // start-up, and 1 for the capture that raised the box. Once the box closes it goes up by
        // one, to 1 or 2.
        EXPECT_EQ(*capturesWhileOpen, c.startUpBox ? 0u : 1u);
        EXPECT_TRUE(WaitUntil([&] { return screen.captures.size() == (c.startUpBox ? 1u : 2u); }));
        if (c.startUpBox) {
            EXPECT_TRUE(WaitUntil([&] { return fs::exists(folder / "capt_001.BMP"); }));
        } else {
            // Nothing can be saved into the missing folder, so the proof that the held-back press
            // ran to its end is a second box.
            EXPECT_EQ(boxes.shown.size(), 2u);
        }
    }
}

TEST_F(MainWindowCaptureTest, ACaptureShowsTheBusyCursorAndClosingEndsItsFlashAtOnce)
{
    StoreSaveFolder(SaveFolder());
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    std::optional<Qt::CursorShape> cursorAtCapture;
    // Runs in the middle of a capture, the one moment at which the busy cursor can be seen. The
    // arrow stands for no override cursor.
    screen.onCapture = [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        cursorAtCapture = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    };
    ASSERT_TRUE(hotkeys.Press(kFullScreen));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(SaveFolder() / "capt_001.BMP"); }));
    // An optional left empty also fails here, so this proves that the hook ran.
    EXPECT_EQ(cursorAtCapture, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The flash goes on after the capture until the window closes.
    ASSERT_FALSE(attention.steps.empty());
    EXPECT_TRUE(attention.steps.back().demand);
    frmMain.close();
    const size_t steps = attention.steps.size();
    ASSERT_FALSE(attention.steps.back().demand);
    EXPECT_EQ(attention.steps.back().window, &frmMain);
    // The condition never holds, so the full 400 ms pass, time in which a flash still going would
    // add steps.
    WaitUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_EQ(attention.steps.size(), steps);
}

TEST_F(MainWindowCaptureTest, TheSizeFieldShowsEachCapturesSizeAlsoWhereItsSaveFails)
{
    StoreSaveFolder(SaveFolder());
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    const QLineEdit& size = Control<QLineEdit>(frmMain, "txtSize");
    struct Case {
        ScreenRect area;
        bool saved;
        const char* shown;
    };
    // The areas are given by their edges, left, top, right and bottom, so {4, 4, 4, 4} is empty
    // and shows 0×0.
    for (const Case& c : {Case{{0, 0, 16, 8}, true, "16\u00D78"}, Case{{4, 4, 4, 4}, true, "0\u00D70"},
                          Case{{0, 0, 32, 24}, false, "32\u00D724"}}) {
        SCOPED_TRACE(c.shown);
        screen.areas[CaptureTarget::FullScreen] = c.area;
        const fs::path folder = c.saved ? SaveFolder() : SaveFolder() / "missing";
        // The folder is changed in the open window's field, not in the store, so one window serves
        // all three cases.
        Control<QLineEdit>(frmMain, "txtSaveFolder").setText(QString::fromStdString(folder.string()));
        boxes.shown.clear();
        ASSERT_TRUE(hotkeys.Press(kFullScreen));
        EXPECT_EQ(size.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(boxes.shown.empty(), c.saved);
    }
}

}  // namespace
}  // namespace velmora::test_support
