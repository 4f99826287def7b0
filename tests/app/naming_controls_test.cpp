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
    EXPECT_EQ(frmMain.NextFileNumber(), 2);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_002.BMP");
}

TEST_F(NamingControlsTest, ResetReturnsTheCounterAndItsArrowsToOne)
{
    TfrmMain& frmMain = MakeWindow();
    for (int capture = 0; capture < 5; ++capture) {
        frmMain.AdvanceNextFileNumber(frmMain.NextFileNumber());
    }
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_006.BMP");
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 6);
    frmMain.cmdFirst->click();
    EXPECT_EQ(frmMain.NextFileNumber(), 1);
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 1);
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_001.BMP");
}

TEST_F(NamingControlsTest, CounterGoesOnBeyondWhatItsArrowsCanShow)
{
    TfrmMain& frmMain = MakeWindow();
    frmMain.AdvanceNextFileNumber(32766);
    EXPECT_EQ(frmMain.udNextFileNum->Position(), 32767);
    frmMain.AdvanceNextFileNumber(frmMain.NextFileNumber());
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_32768.BMP");
    frmMain.AdvanceNextFileNumber(frmMain.NextFileNumber());
    EXPECT_EQ(frmMain.txtNextSaveFile->text(), "capt_32769.BMP");
    // The arrows keep their position within 1..32767; a click takes the counter back from there.
    const int16_t position = frmMain.udNextFileNum->Position();
    EXPECT_GE(position, 1);
    frmMain.udNextFileNum->UpButton().click();
    EXPECT_EQ(frmMain.NextFileNumber(), position + 1);
    EXPECT_LE(frmMain.NextFileNumber(), 32767);
}

TEST_F(NamingControlsTest, EveryChangeShowsTheFirstFreeNameFromTheCountersStart)
{
    QTemporaryDir withCaptures;
    QTemporaryDir empty;
    for (const char* name : {"capt_001.BMP", "capt_002.BMP", "capt_001.JPG", "shot_001.BMP", "capt_01.BMP"}) {
        std::ofstream(withCaptures.filePath(name).toStdString()) << "earlier";
    }
    WriteStore("[Setting]\nSaveFolder=" + withCaptures.path().toStdString() + "\n");
    TfrmMain& frmMain = MakeWindow();
    const auto chooseFormat = [&frmMain](int index) {
        frmMain.cboFileFormat->setCurrentIndex(index);
        frmMain.cboFileFormatChange();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* next;
    };
    const Step steps[] = {
        {"start", [] {}, "capt_003.BMP"},
        {"JPG", [&] { chooseFormat(1); }, "capt_002.JPG"},
        {"BMP", [&] { chooseFormat(0); }, "capt_003.BMP"},
        {"another head", [&] { frmMain.txtSaveFileHead->setText("shot_"); }, "shot_002.BMP"},
        // The counter's start stayed at 1: a head passed by moves nothing on.
        {"the head back", [&] { frmMain.txtSaveFileHead->setText("capt_"); }, "capt_003.BMP"},
        {"two digits", [&] { frmMain.udSerNum->DownButton().click(); }, "capt_02.BMP"},
        {"three digits", [&] { frmMain.udSerNum->UpButton().click(); }, "capt_003.BMP"},
        {"up", [&] { frmMain.udNextFileNum->UpButton().click(); }, "capt_004.BMP"},
        {"down", [&] { frmMain.udNextFileNum->DownButton().click(); }, "capt_003.BMP"},
        {"down onto a taken number", [&] { frmMain.udNextFileNum->DownButton().click(); }, "capt_003.BMP"},
        {"an empty folder", [&] { frmMain.txtSaveFolder->setText(empty.path()); }, "capt_002.BMP"},
        {"reset", [&] { frmMain.cmdFirst->click(); }, "capt_001.BMP"},
        {"the folder back", [&] { frmMain.txtSaveFolder->setText(withCaptures.path()); }, "capt_003.BMP"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(frmMain.txtNextSaveFile->text().toStdString(), step.next) << step.what;
        const int32_t number = std::stoi(frmMain.txtNextSaveFile->text().toStdString().substr(5));
        EXPECT_EQ(frmMain.NextFileNumber(), number) << step.what;
        EXPECT_EQ(frmMain.udNextFileNum->Position(), number) << step.what;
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
    ASSERT_TRUE(WaitUntil([&] { return frmMain.isActiveWindow(); }));
    QTest::keyClick(&frmMain, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.txtSaveFileHead->hasFocus(); }));
    QTest::keyClick(&frmMain, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.cmdSaveFolder->hasFocus(); }));
    EXPECT_FALSE(frmMain.mnuFile->isVisible());
}

}  // namespace
}  // namespace velmora::test_support
