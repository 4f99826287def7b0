/*
 * Checks the main window from start-up to close: stored or missing settings must reach the
 * controls, and closing must write them back. Most tests write the store, build the window, work
 * its controls and then read either the controls or the store again. Tests that depend on the
 * frame, on focus or on real captures also show the window first. The heights recur throughout:
 * the client area is 552 with the preview and 217 without it, the difference being the preview's
 * 335.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "app/about_box.h"
#include "app/aligned_client.h"
#include "hotkeys/key_settings_dialog.h"
#include "platform/program_folder.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"
#include "widgets/bevel.h"
#include "widgets/status_panel.h"
#include "widgets/up_down.h"

namespace velmora::test_support {
namespace {

const char* const Banner = "Velmora Ver 3.00 Copyright (C) 2026 Halvane";

// The checked item under the capture-resolution menu; none when none is.
QAction* CheckedDepthItem(const TfrmMain& frmMain)
{
    // The items stand in the order of the stored PixelFormat, counted from 0: 1 is mnuColor16 and
    // 2 is mnuColor8. The first checked one is returned, which is enough because the items form
    // one exclusive group.
    for (const char* name : {"mnuColor24", "mnuColor16", "mnuColor8", "mnuColor4"}) {
        if (QAction& item = Control<QAction>(frmMain, name); item.isChecked()) {
            return &item;
        }
    }
    return nullptr;
}

using MainWindowStartTest = MainWindowTest;

// No store file is written here, so the window has nothing but its defaults to show.
TEST_F(MainWindowStartTest, FirstStartShowsTheDefaults)
{
    TfrmMain& frmMain = MakeWindow();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(frmMain.pos(), QPoint(20, 20));
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSaveFolder").text().toStdString(), ProgramFolder());
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSaveFileHead").text(), "capt_");
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSerNum").text(), "000");
    // The position is the number of digits, which the field beside it shows as that many zeros: 3
    // gives "000", and so the first name is capt_001.BMP.
    EXPECT_EQ(Control<UpDown>(frmMain, "udSerNum").Position(), 3);
    EXPECT_EQ(Control<QComboBox>(frmMain, "cboFileFormat").currentText(), "BMP");
    EXPECT_FALSE(Control<QCheckBox>(frmMain, "chkCopyClip").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(frmMain, "chkAfterPreview").isChecked());
    EXPECT_FALSE(Control<QCheckBox>(frmMain, "chkAfterOpen").isChecked());
    EXPECT_FALSE(Control<QCheckBox>(frmMain, "chkAfterNotify").isChecked());
    EXPECT_EQ(CheckedDepthItem(frmMain), &Control<QAction>(frmMain, "mnuColor24"));
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtNextSaveFile").text(), "capt_001.BMP");
    EXPECT_EQ(Control<UpDown>(frmMain, "udNextFileNum").Position(), 1);
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").size(), QSize(584, 552));
    EXPECT_FALSE(Control<BevelPanel>(frmMain, "pnlPreview").isHidden());
    EXPECT_EQ(Control<StatusPanel>(frmMain, "StatusBar1").Text(), Banner);
    EXPECT_EQ(frmMain.windowTitle(), "Velmora");
    // The preview's height was measured: the switch takes the window by it.
    Control<QCheckBox>(frmMain, "chkAfterPreview").click();
    // Collapsing takes away exactly the preview's 335, which leaves 217.
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").height(), 552 - 335);
}

TEST_F(MainWindowStartTest, StoredSettingsReachTheControls)
{
    // The values differ from the defaults wherever a default could hide a value that was not read.
    // CopyClip=7 shows that a number other than 0 and -1 also counts as checked, and Top=-40 that
    // a place above the screen's top edge is kept.
    WriteStore("[Startup]\nLeft=300\nTop=-40\n"
               "[Setting]\nSaveFolder=/srv/shots\nFileHeader=win\nFileSerNum=2\nFileType=1\n"
               "CopyClip=7\nAfterPreview=0\nAfterOpen=-1\nAfterNotify=-1\nPixelFormat=2\n");
    TfrmMain& frmMain = MakeWindow();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(frmMain.pos(), QPoint(300, -40));
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSaveFolder").text(), "/srv/shots");
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSerNum").text(), "00");
    EXPECT_EQ(Control<QComboBox>(frmMain, "cboFileFormat").currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>(frmMain, "chkCopyClip").isChecked());
    EXPECT_FALSE(Control<QCheckBox>(frmMain, "chkAfterPreview").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(frmMain, "chkAfterOpen").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(frmMain, "chkAfterNotify").isChecked());
    EXPECT_EQ(CheckedDepthItem(frmMain), &Control<QAction>(frmMain, "mnuColor8"));
    // Header "win", two digits and format 1 make win01.JPG.
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtNextSaveFile").text(), "win01.JPG");
    // With the preview hidden, the top panel, the bottom panel and the status bar remain: 132 + 66
    // + 19 = 217.
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").size(), QSize(584, 217));
    EXPECT_TRUE(Control<BevelPanel>(frmMain, "pnlPreview").isHidden());
}

// One damaged setting and what the window must make of it. The stored text is a whole line of the
// [Setting] section.
struct OutOfRangeCase {
    const char* name;
    const char* stored;
    const char* pattern;
    const char* nextName;
    bool depthChecked;
};

// GoogleTest finds this by the argument's type and prints the name in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const OutOfRangeCase& storedCase, std::ostream* out)
{
    *out << storedCase.name;
}

class OutOfRangeStoredValueTest : public MainWindowTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

// Values no close handler writes still give a window that works to the end of start-up.
TEST_P(OutOfRangeStoredValueTest, StartUpCompletesWithAWorkingName)
{
    WriteStore(std::string("[Setting]\nAfterPreview=0\n") + GetParam().stored + "\n");
    TfrmMain& frmMain = MakeWindow();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSerNum").text(), GetParam().pattern);
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtNextSaveFile").text(), GetParam().nextName);
    EXPECT_EQ(CheckedDepthItem(frmMain) != nullptr, GetParam().depthChecked);
    // The steps after the depth ran: the preview measured and collapsed.
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").height(), 217);
    // Opening the preview again needs its full height, which must have been measured before it was
    // collapsed at start-up.
    Control<QCheckBox>(frmMain, "chkAfterPreview").click();
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").height(), 217 + 335);
}

// A digit count is brought into the range 1 to 4, so 9 and 100000 give "0000" while 0 and -3 give
// "0". A format with no item falls back to BMP. A depth with no item is not replaced: no menu item
// is checked, yet start-up goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangeStoredValueTest,
    ::testing::Values(OutOfRangeCase{"DepthAboveTheItems", "PixelFormat=4", "000", "capt_001.BMP", false},
                      OutOfRangeCase{"NegativeDepth", "PixelFormat=-1", "000", "capt_001.BMP", false},
                      OutOfRangeCase{"TooManyDigits", "FileSerNum=9", "0000", "capt_0001.BMP", true},
                      OutOfRangeCase{"HugeDigitCount", "FileSerNum=100000", "0000", "capt_0001.BMP", true},
                      OutOfRangeCase{"NoDigits", "FileSerNum=0", "0", "capt_1.BMP", true},
                      OutOfRangeCase{"NegativeDigits", "FileSerNum=-3", "0", "capt_1.BMP", true},
                      OutOfRangeCase{"FormatWithoutItem", "FileType=3", "000", "capt_001.BMP", true},
                      OutOfRangeCase{"NoFormat", "FileType=-1", "000", "capt_001.BMP", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The stored place is that of the frame's corner, not of the area inside it. If the two were mixed
// up, the window would move by the width of its frame with every start and close.
TEST_F(MainWindowStartTest, StoredPlaceIsTheFramesAndComesBackUnchanged)
{
    WriteStore("[Startup]\nLeft=100\nTop=50\n[Setting]\nAfterPreview=0\n");
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    EXPECT_EQ(frmMain.frameGeometry().topLeft(), QPoint(100, 50));
    frmMain.close();
    const auto values = StoredValues();
    // Stops the test before the two elements are read from a list that is too short.
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values[0], std::make_pair(std::string("Startup/Left"), std::string("100")));
    EXPECT_EQ(values[1], std::make_pair(std::string("Startup/Top"), std::string("50")));
}

// Follows the window through collapsed, open and collapsed again. Only the bottom edge may move.
TEST_F(MainWindowStartTest, PreviewSwitchGrowsAndShrinksTheWindowAtItsBottom)
{
    WriteStore("[Setting]\nAfterPreview=0\n");
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    const QRect collapsed = frmMain.frameGeometry();
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").geometry(), QRect(0, frmMain.menuBar()->height(), 584, 217));
    EXPECT_EQ(Control<QWidget>(frmMain, "Panel3").geometry(), QRect(0, 132, 584, 66));
    EXPECT_EQ(Control<StatusPanel>(frmMain, "StatusBar1").geometry(), QRect(0, 198, 584, 19));

    Control<QCheckBox>(frmMain, "chkAfterPreview").click();
    // The window manager may apply the new size later, so the frame has to be waited for before
    // the other places are compared.
    ASSERT_TRUE(WaitUntil([&] { return frmMain.frameGeometry().height() == collapsed.height() + 335; }));
    EXPECT_EQ(frmMain.frameGeometry().topLeft(), collapsed.topLeft());
    EXPECT_EQ(frmMain.frameGeometry().width(), collapsed.width());
    EXPECT_EQ(Control<AlignedClient>(frmMain, "client").size(), QSize(584, 552));
    EXPECT_TRUE(Control<BevelPanel>(frmMain, "pnlPreview").isVisible());
    EXPECT_EQ(Control<BevelPanel>(frmMain, "pnlPreview").geometry(), QRect(0, 132, 584, 335));
    // The parts below the preview move down by its height: the panel from 132 to 467, the status
    // bar from 198 to 533.
    EXPECT_EQ(Control<QWidget>(frmMain, "Panel3").geometry(), QRect(0, 467, 584, 66));
    EXPECT_EQ(Control<StatusPanel>(frmMain, "StatusBar1").geometry(), QRect(0, 533, 584, 19));

    Control<QCheckBox>(frmMain, "chkAfterPreview").click();
    // The whole frame is compared, so a window that shrank but also shifted fails here.
    ASSERT_TRUE(WaitUntil([&] { return frmMain.frameGeometry() == collapsed; }));
    EXPECT_FALSE(Control<BevelPanel>(frmMain, "pnlPreview").isVisible());
}

// Walks the focus chain instead of sending Tab keys. The chain is a ring, so the walk ends when it
// is back at its first widget; the test comes after the step because the start would otherwise end
// it at once.
TEST_F(MainWindowStartTest, TabKeyVisitsTheDesignedControlsInOrder)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    std::vector<QString> visited;
    QWidget* widget = &Control<QPushButton>(frmMain, "cmdSaveFolder");
    do {
        // The chain also holds labels, panels and hidden widgets. These conditions keep those at
        // which the Tab key stops.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisible() && widget->isEnabled()) {
            visited.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != &Control<QPushButton>(frmMain, "cmdSaveFolder"));
    // The save folder, digit pattern, next name and size fields are missing on purpose: Tab must
    // pass them by.
    const std::vector<QString> expected = {"cmdSaveFolder",   "txtSaveFileHead", "udSerNum",     "cboFileFormat",
                                           "chkCopyClip",     "chkAfterPreview", "chkAfterOpen", "chkAfterNotify",
                                           "cmdOpenLastFile", "cmdOpenSelect",   "cmdOpenAll",   "cmdEnd"};
    EXPECT_EQ(visited, expected);
}

using MainWindowCloseTest = MainWindowTest;

// Each control is set to something the store can tell apart, then the window is closed by its own
// button. The list is compared as a whole, so a missing, extra or misplaced value fails.
TEST_F(MainWindowCloseTest, WritesTheElevenValuesInOrder)
{
    TfrmMain& frmMain = MakeWindow();
    Control<QLineEdit>(frmMain, "txtSaveFolder").setText("/home/u/caps");
    Control<QLineEdit>(frmMain, "txtSaveFileHead").setText("shot");
    // One step down from the default of 3 digits, hence FileSerNum 2 below.
    Control<UpDown>(frmMain, "udSerNum").DownButton().click();
    Control<QComboBox>(frmMain, "cboFileFormat").setCurrentIndex(1);
    Control<QCheckBox>(frmMain, "chkCopyClip").setChecked(true);
    Control<QCheckBox>(frmMain, "chkAfterPreview").setChecked(false);
    Control<QCheckBox>(frmMain, "chkAfterNotify").setChecked(true);
    Control<QAction>(frmMain, "mnuColor16").trigger();
    Control<QPushButton>(frmMain, "cmdEnd").click();

    // A checked box is stored as -1 and an unchecked one as 0. Left and Top are the default place,
    // as the window was not moved.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Startup/Left", "20"},           {"Startup/Top", "20"},          {"Setting/SaveFolder", "/home/u/caps"},
        {"Setting/FileHeader", "shot"},   {"Setting/FileSerNum", "2"},    {"Setting/FileType", "1"},
        {"Setting/CopyClip", "-1"},       {"Setting/AfterPreview", "0"},  {"Setting/AfterOpen", "0"},
        {"Setting/AfterNotify", "-1"},    {"Setting/PixelFormat", "1"}};
    EXPECT_EQ(StoredValues(), expected);
    EXPECT_FALSE(frmMain.isVisible());
}

// Uses real captures, because only the saved file shows which depth is in force when no item is
// checked.
TEST_F(MainWindowCloseTest, ColourDepthItemsFormOneGroupThatCanBeCleared)
{
    QTemporaryDir folder;
    WriteStore("[Setting]\nSaveFolder=" + folder.path().toStdString() + "\nAfterPreview=0\n");
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    // The bits per pixel in the header of the BMP file a capture saves now.
    const auto capturedBits = [&](const char* name) {
        // The full-screen key. Each save moves the next name on by one, so callers ask for
        // capt_001.BMP first and capt_002.BMP after it.
        EXPECT_TRUE(hotkeys.Press(100));
        const std::string path = folder.filePath(name).toStdString();
        EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }));
        std::ifstream file(path, std::ios::binary);
        // A BMP file starts with a 14-byte file header, and the bit count lies 14 bytes into the
        // header after it: 14 + 14 = 28. It is stored low byte first, so one byte is enough for 8
        // or 24.
        file.seekg(28);
        return file.get();
    };
    QAction& item = Control<QAction>(frmMain, "mnuColor8");
    item.trigger();
    EXPECT_EQ(CheckedDepthItem(frmMain), &item);
    EXPECT_EQ(capturedBits("capt_001.BMP"), 8);
    // Choosing the checked item clears it: none checked captures at 24 bits.
    item.trigger();
    EXPECT_EQ(CheckedDepthItem(frmMain), nullptr);
    EXPECT_EQ(capturedBits("capt_002.BMP"), 24);
    frmMain.close();
    const auto values = StoredValues();
    const std::map<std::string, std::string> stored(values.begin(), values.end());
    // With no item checked, 0 is stored, not a value outside the items.
    EXPECT_EQ(stored.at("Setting/PixelFormat"), "0");
}

// A way for the user to close the window. The plain function pointer takes lambdas that capture
// nothing; the window is passed in.
struct ClosePath {
    const char* name;
    void (*close)(TfrmMain&);
};

void PrintTo(const ClosePath& pathCase, std::ostream* out)
{
    *out << pathCase.name;
}

class ClosePathTest : public MainWindowTest, public ::testing::WithParamInterface<ClosePath> {};

// The number of values shows that the handler ran, but a second run would write the same file
// again. Removing the file makes such a run visible, since it would bring the file back.
TEST_P(ClosePathTest, RunsTheCloseHandlerOnce)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    GetParam().close(frmMain);
    ASSERT_TRUE(WaitUntil([&] { return !frmMain.isVisible(); }));
    EXPECT_EQ(StoredValues().size(), 11u);
    // Nothing writes again once the window has closed.
    std::filesystem::remove(StoreFile());
    // Runs what the closing left in the queue, where a second call of the handler could still be
    // waiting.
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

// The three paths enter at different points: a button, a menu action and the native window, the
// last without going through a control of the window.
INSTANTIATE_TEST_SUITE_P(
    Paths, ClosePathTest,
    ::testing::Values(ClosePath{"ExitButton", [](TfrmMain& w) { Control<QPushButton>(w, "cmdEnd").click(); }},
                      ClosePath{"ExitMenuItem", [](TfrmMain& w) { Control<QAction>(w, "mnuEnd").trigger(); }},
                      ClosePath{"CloseBox", [](TfrmMain& w) { w.windowHandle()->close(); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Closes the modal dialog that opens next, once the event loop runs it.
template <typename Dialog>
void CloseNextModal(Dialog*& seen)
{
    // Has to be called before the dialog is opened, because the call that opens it returns only
    // when it is closed; the timer then fires inside the dialog's own event loop. The pointer is
    // held by reference and must live until then.
    QTimer::singleShot(0, [&seen] {
        seen = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Closes a modal widget of another type as well. The cast then leaves null for the test to
        // report, instead of a dialog that blocks it for good.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
}

TEST_F(MainWindowTest, MenuOpensEachDialogModallyAndAfresh)
{
    TfrmMain& frmMain = MakeWindow();
    TAboutBox* about = nullptr;
    CloseNextModal(about);
    Control<QAction>(frmMain, "mnuAbout").trigger();
    EXPECT_NE(about, nullptr);
    CloseNextModal(about);
    Control<QAction>(frmMain, "mnuAbout").trigger();
    // One beep for each opening of the about box, so the count also proves that the second one
    // came up.
    EXPECT_EQ(sound.beeps, 2);

    TfdlgKeyOption* keys = nullptr;
    CloseNextModal(keys);
    Control<QAction>(frmMain, "mnuKeyOption").trigger();
    EXPECT_NE(keys, nullptr);
    // The key dialog must open and close without raising a message box.
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora::test_support
