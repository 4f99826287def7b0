#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/qt/up_down.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

using NamingControlsTest = MainWindowTest;

TEST_F(NamingControlsTest, HeadRebuildsTheNameAtEveryKeystroke)
{
    TfrmMain& frmMain = MakeWindow();
    frmMain.txtSaveFileHead->clear();
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "001.BMP");
    QTest::keyClick(frmMain.txtSaveFileHead, Qt::Key_A);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "a001.BMP");
    QTest::keyClick(frmMain.txtSaveFileHead, Qt::Key_B);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "ab001.BMP");
    QTest::keyClick(frmMain.txtSaveFileHead, Qt::Key_Backspace);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "a001.BMP");
}

TEST_F(NamingControlsTest, OnlyTheUsersFormatChoiceRebuildsTheName)
{
    TfrmMain& frmMain = MakeWindow();
    frmMain.udNextFileNum->UpButton().click();
    frmMain.cboFileFormat->setCurrentIndex(1);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_002.BMP");
    frmMain.cboFileFormat->setCurrentIndex(0);
    frmMain.cboFileFormat->setFocus();
    QTest::keyClick(frmMain.cboFileFormat, Qt::Key_Down);
    EXPECT_EQ(frmMain.cboFileFormat->currentIndex(), 1);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_002.JPG");
}

struct DigitsCase {
    int16_t start;
    bool up;
    const char* pattern;
    const char* nextName;
};

void PrintTo(const DigitsCase& digits, std::ostream* out)
{
    *out << digits.start << (digits.up ? " up" : " down");
}

class DigitCountTest : public MainWindowTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(DigitCountTest, ArrowsMoveTheDigitCountWithinOneToFour)
{
    WriteStore("[Setting]\nFileSerNum=" + std::to_string(GetParam().start) + "\n");
    TfrmMain& frmMain = MakeWindow();
    UpDown& digits = *frmMain.udSerNum;
    (GetParam().up ? digits.UpButton() : digits.DownButton()).click();
    EXPECT_EQ(frmMain.txtSerNum->text(), GetParam().pattern);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), GetParam().nextName);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitCountTest,
                         ::testing::Values(DigitsCase{3, true, "0000", "capt_0001.BMP"},
                                           DigitsCase{3, false, "00", "capt_01.BMP"},
                                           DigitsCase{4, true, "0000", "capt_0001.BMP"},
                                           DigitsCase{1, false, "0", "capt_1.BMP"}));

TEST_F(NamingControlsTest, ArrowAtTheEndOfItsRangeRunsNoHandler)
{
    TfrmMain& frmMain = MakeWindow();
    int clicks = 0;
    QObject::connect(frmMain.udNextFileNum, &UpDown::Click, [&clicks] { ++clicks; });
    // The program's own text stays: nothing rebuilt it.
    frmMain.txtNextSaveFile->setText("untouched");
    frmMain.udNextFileNum->DownButton().click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "untouched");
    frmMain.udNextFileNum->UpButton().click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frmMain.NextFileNumber, 2);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_002.BMP");
}

TEST_F(NamingControlsTest, ResetReturnsTheCounterAndItsArrowsToOne)
{
    TfrmMain& frmMain = MakeWindow();
    for (int capture = 0; capture < 5; ++capture) {
        frmMain.AdvanceNextFileNumber();
    }
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_006.BMP");
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 6);
    frmMain.cmdFirst->click();
    EXPECT_EQ(frmMain.NextFileNumber, 1);
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 1);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_001.BMP");
}

TEST_F(NamingControlsTest, CounterGoesOnBeyondWhatItsArrowsCanShow)
{
    TfrmMain& frmMain = MakeWindow();
    frmMain.NextFileNumber = 32766;
    frmMain.udNextFileNum->SetPosition(32766);
    frmMain.AdvanceNextFileNumber();
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 32767);
    frmMain.AdvanceNextFileNumber();
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_32768.BMP");
    frmMain.AdvanceNextFileNumber();
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_32769.BMP");
    // The arrows keep their position within 1..32767; a click takes the counter back from there.
    const int16_t position = frmMain.udNextFileNum->Position();
    EXPECT_GE(position, 1);
    frmMain.udNextFileNum->UpButton().click();
    EXPECT_EQ(frmMain.NextFileNumber, position + 1);
    EXPECT_LE(frmMain.NextFileNumber, 32767);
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
    ASSERT_TRUE(WaitUntil([&] { return frmMain.isActiveWindow(); }));
    QTest::keyClick(&frmMain, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.txtSaveFileHead->hasFocus(); }));
    QTest::keyClick(&frmMain, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.cmdSaveFolder->hasFocus(); }));
    EXPECT_FALSE(frmMain.mnuFile->isVisible());
}

}  // namespace
}  // namespace velmora::test_support
