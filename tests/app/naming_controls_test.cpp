/*
 * Drives the main window's naming controls with keys, clicks and texts set by the program, and
 * reads the outcome from txtNextSaveFile. The name shown there joins a head, a counter padded to a
 * chosen number of digits and the format's extension, so most tests change one part and compare
 * the whole text. Tests that depend on settings or on files in the save folder prepare them before
 * MakeWindow. The last test leaves names aside and checks where the Alt keys put the focus.
 */
#include <fstream>
#include <functional>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"
#include "widgets/up_down.h"

namespace velmora::test_support {
namespace {

using NamingControlsTest = MainWindowTest;

TEST_F(NamingControlsTest, HeadRebuildsTheNameAtEveryKeystroke)
{
    TfrmMain& frmMain = MakeWindow();
    QLineEdit& head = Control<QLineEdit>(frmMain, "txtSaveFileHead");
    const QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    // An empty head is accepted: the name is then just the number and the extension. Setting the
    // text from the program rebuilds the name as typing does.
    head.clear();
    EXPECT_EQ(next.text(), "001.BMP");
    QTest::keyClick(&head, Qt::Key_A);
    EXPECT_EQ(next.text(), "a001.BMP");
    QTest::keyClick(&head, Qt::Key_B);
    EXPECT_EQ(next.text(), "ab001.BMP");
    QTest::keyClick(&head, Qt::Key_Backspace);
    EXPECT_EQ(next.text(), "a001.BMP");
}

TEST_F(NamingControlsTest, OnlyTheUsersFormatChoiceRebuildsTheName)
{
    TfrmMain& frmMain = MakeWindow();
    QComboBox& formats = Control<QComboBox>(frmMain, "cboFileFormat");
    const QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    // One click takes the counter from 1 to 2, so the name expected from here on also shows that
    // choosing a format leaves the number alone.
    Control<UpDown>(frmMain, "udNextFileNum").UpButton().click();
    // setCurrentIndex changes the selection without the activated signal a user's choice sends, so
    // the name keeps BMP although index 1 is selected.
    formats.setCurrentIndex(1);
    EXPECT_EQ(next.text(), "capt_002.BMP");
    // Back to the first entry, so that the Down key has a step to make: it selects the same index
    // 1, this time as the user's choice, and the name turns to JPG.
    formats.setCurrentIndex(0);
    formats.setFocus();
    QTest::keyClick(&formats, Qt::Key_Down);
    EXPECT_EQ(formats.currentIndex(), 1);
    EXPECT_EQ(next.text(), "capt_002.JPG");
}

// One click on the digit count's arrows: the stored count it starts from, the direction, and the
// pattern and next name expected afterwards.
struct DigitsCase {
    int16_t start;
    bool up;
    const char* pattern;
    const char* nextName;
};

// GoogleTest finds this by argument-dependent lookup and prints "3 up" for a case; without it the
// parameter would appear as raw bytes.
void PrintTo(const DigitsCase& digits, std::ostream* out)
{
    *out << digits.start << (digits.up ? " up" : " down");
}

class DigitCountTest : public MainWindowTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(DigitCountTest, ArrowsMoveTheDigitCountWithinOneToFour)
{
    // The count has to be in the store before the window is made. A stored 3 and an up click give
    // four zeros, and counter 1 becomes 0001.
    WriteStore("[Setting]\nFileSerNum=" + std::to_string(GetParam().start) + "\n");
    TfrmMain& frmMain = MakeWindow();
    UpDown& digits = Control<UpDown>(frmMain, "udSerNum");
    (GetParam().up ? digits.UpButton() : digits.DownButton()).click();
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSerNum").text(), GetParam().pattern);
    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtNextSaveFile").text(), GetParam().nextName);
}

// The first two cases step inside the range. The last two push against its ends, where 4 stays 4
// and 1 stays 1.
INSTANTIATE_TEST_SUITE_P(Cases, DigitCountTest,
                         ::testing::Values(DigitsCase{3, true, "0000", "capt_0001.BMP"},
                                           DigitsCase{3, false, "00", "capt_01.BMP"},
                                           DigitsCase{4, true, "0000", "capt_0001.BMP"},
                                           DigitsCase{1, false, "0", "capt_1.BMP"}));

TEST_F(NamingControlsTest, ArrowAtTheEndOfItsRangeRunsNoHandler)
{
    TfrmMain& frmMain = MakeWindow();
    UpDown& counter = Control<UpDown>(frmMain, "udNextFileNum");
    QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    int clicks = 0;
    QObject::connect(&counter, &UpDown::Click, [&clicks] { ++clicks; });
    // The program's own text stays: nothing rebuilt it.
    next.setText("untouched");
    // The counter starts at 1, the lower end, so this click has nowhere to go and must leave both
    // the signal and the text alone.
    counter.DownButton().click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(next.text(), "untouched");
    // The opposite click shows that the connection counts and that the name is rebuilt on a move,
    // so the zero above does not come from a dead handler.
    counter.UpButton().click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter.Position(), 2);
    EXPECT_EQ(next.text(), "capt_002.BMP");
}

TEST_F(NamingControlsTest, ResetReturnsTheCounterAndItsArrowsToOne)
{
    TfrmMain& frmMain = MakeWindow();
    UpDown& counter = Control<UpDown>(frmMain, "udNextFileNum");
    const QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    for (int click = 0; click < 5; ++click) {
        counter.UpButton().click();
    }
    EXPECT_EQ(next.text(), "capt_006.BMP");
    EXPECT_EQ(counter.Position(), 6);
    // Five clicks have led from 1 to 6. The reset must move the arrows' position along with the
    // text, or the next click would go on from 6.
    Control<QToolButton>(frmMain, "cmdFirst").click();
    EXPECT_EQ(counter.Position(), 1);
    EXPECT_EQ(next.text(), "capt_001.BMP");
}

TEST_F(NamingControlsTest, CounterGoesOnBeyondWhatItsArrowsCanShow)
{
    QTemporaryDir folder;
    // The folder is new and empty, so no earlier file pushes the number on.
    WriteStore("[Setting]\nSaveFolder=" + folder.path().toStdString() + "\nAfterPreview=0\n");
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    UpDown& counter = Control<UpDown>(frmMain, "udNextFileNum");
    const QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    // One below the arrows' upper end: the click that follows reaches 32767 and still counts as a
    // move.
    counter.SetPosition(32766);
    counter.UpButton().click();
    EXPECT_EQ(next.text(), "capt_32767.BMP");
    // Each press saves a capture and moves the counter on. After capt_32767 comes 32768, which an
    // int16_t position can no longer hold, yet the name still shows it.
    ASSERT_TRUE(hotkeys.Press(100));
    EXPECT_EQ(next.text(), "capt_32768.BMP");
    ASSERT_TRUE(hotkeys.Press(100));
    EXPECT_EQ(next.text(), "capt_32769.BMP");
    // Neither capture reported a problem in a message box.
    EXPECT_TRUE(boxes.shown.empty());
    // The arrows keep their position within 1..32767; a click takes the counter back from there.
    const int16_t position = counter.Position();
    EXPECT_GE(position, 1);
    counter.UpButton().click();
    // At 32767 an up click would move nothing and position + 1 could not be reached, so the
    // comparisons below need this first.
    ASSERT_LT(position, 32767);
    EXPECT_EQ(counter.Position(), position + 1);
    // The number is padded to three digits and grows beyond them when needed: position 1 would
    // lead to capt_002.BMP.
    EXPECT_EQ(next.text(), QString("capt_%1.BMP").arg(position + 1, 3, 10, QChar('0')));
}

TEST_F(NamingControlsTest, EveryChangeShowsTheFirstFreeNameFromTheCountersStart)
{
    QTemporaryDir withCaptures;
    QTemporaryDir empty;
    // Each file takes a name for one combination only: capt_001.JPG counts just for JPG,
    // shot_001.BMP for the other head and capt_01.BMP for two digits.
    for (const char* name : {"capt_001.BMP", "capt_002.BMP", "capt_001.JPG", "shot_001.BMP", "capt_01.BMP"}) {
        // The temporary stream closes at the end of the statement, so the files are in place
        // before the window looks for a free name.
        std::ofstream(withCaptures.filePath(name).toStdString()) << "earlier";
    }
    WriteStore("[Setting]\nSaveFolder=" + withCaptures.path().toStdString() + "\n");
    TfrmMain& frmMain = MakeWindow();
    QLineEdit& folder = Control<QLineEdit>(frmMain, "txtSaveFolder");
    QLineEdit& head = Control<QLineEdit>(frmMain, "txtSaveFileHead");
    UpDown& digits = Control<UpDown>(frmMain, "udSerNum");
    UpDown& counter = Control<UpDown>(frmMain, "udNextFileNum");
    const QLineEdit& next = Control<QLineEdit>(frmMain, "txtNextSaveFile");
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* next;
    };
    // The steps share one window and build on each other, so their order matters. The search
    // begins at the counter's start, 1 at first, and goes upwards past taken names. Up from the
    // shown 3 makes the start 4, and down makes it 3. Another down makes it 2, which is taken, so
    // 3 is shown again; the empty folder then reveals the 2. Reset returns the start to 1, and the
    // old folder leads from there to 3.
    const Step steps[] = {
        {"start", [] {}, "capt_003.BMP"},
        {"JPG", [&] { ChooseFormat(1); }, "capt_002.JPG"},
        {"BMP", [&] { ChooseFormat(0); }, "capt_003.BMP"},
        {"another head", [&] { head.setText("shot_"); }, "shot_002.BMP"},
        // The counter's start stayed at 1: a head passed by moves nothing on.
        {"the head back", [&] { head.setText("capt_"); }, "capt_003.BMP"},
        {"two digits", [&] { digits.DownButton().click(); }, "capt_02.BMP"},
        {"three digits", [&] { digits.UpButton().click(); }, "capt_003.BMP"},
        {"up", [&] { counter.UpButton().click(); }, "capt_004.BMP"},
        {"down", [&] { counter.DownButton().click(); }, "capt_003.BMP"},
        {"down onto a taken number", [&] { counter.DownButton().click(); }, "capt_003.BMP"},
        {"an empty folder", [&] { folder.setText(empty.path()); }, "capt_002.BMP"},
        {"reset", [&] { Control<QToolButton>(frmMain, "cmdFirst").click(); }, "capt_001.BMP"},
        {"the folder back", [&] { folder.setText(withCaptures.path()); }, "capt_003.BMP"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(next.text().toStdString(), step.next) << step.what;
        // The arrows' position follows the number found, not the start of the search. Both heads
        // have five characters, so substr(5) begins at the digits, and stoi stops at the dot:
        // "003.BMP" gives 3.
        EXPECT_EQ(counter.Position(), std::stoi(next.text().toStdString().substr(5))) << step.what;
    }
}

}  // namespace
}  // namespace velmora::test_support

namespace velmora::test_support {
namespace {

TEST_F(NamingControlsTest, LabelMnemonicsFocusTheirControls)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    frmMain.activateWindow();
    // Mnemonics work only in the active window, so the keys must wait for the activation.
    ASSERT_TRUE(WaitUntil([&] { return frmMain.isActiveWindow(); }));
    QTest::keyClick(&frmMain, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return Control<QLineEdit>(frmMain, "txtSaveFileHead").hasFocus(); }));
    // Alt+F has to reach the save folder's button and must not open the File menu, which is
    // checked to stay hidden.
    QTest::keyClick(&frmMain, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return Control<QPushButton>(frmMain, "cmdSaveFolder").hasFocus(); }));
    EXPECT_FALSE(Control<QMenu>(frmMain, "mnuFile").isVisible());
}

}  // namespace
}  // namespace velmora::test_support
