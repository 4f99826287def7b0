// Every text a label of the main window or the About box can show lies whole
// inside the label, descenders included, and no label runs under another
// control or out of its panel. The suite runs at one and at two device pixels
// to the pixel.
#include <string>
#include <vector>

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>

#include "app/about_box.h"
#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/key_vocabulary.h"
#include "tests/app/label_faults.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/main_window_places.h"

namespace velmora::test_support {
namespace {

class LabelFitTest : public MainWindowTest {
protected:
    // The labels as a window made now shows them, then with every hotkey
    // marked as lost to a keyboard change: no fault either way, and the
    // buttons where the design puts them.
    void ExpectLabelsFit(const std::string& situation)
    {
        window.reset();
        TfrmMain& frmMain = MakeWindow();
        for (bool marked : {false, true}) {
            if (marked) {
                for (const auto& [target, name] : kCaptureTargetNames) {
                    hotkeys.SetAvailable(static_cast<int32_t>(target), false);
                }
            }
            const std::string when = situation + (marked ? ", keys lost" : "");
            for (const std::string& fault : LabelFaults(frmMain)) {
                ADD_FAILURE() << when << ": " << fault;
            }
            for (const auto& [name, place] : main_window_places::kButtons) {
                EXPECT_EQ(Control<QPushButton>(frmMain, name).geometry(), place) << when << ": " << name;
            }
            const auto* preview = frmMain.findChild<QWidget*>("pnlPreview");
            const auto* footer = frmMain.findChild<QWidget*>("Panel3");
            const auto* statusBar = frmMain.findChild<QWidget*>("StatusBar1");
            EXPECT_EQ(preview->height(), 335) << when;
            EXPECT_EQ(footer->y(), preview->geometry().bottom() + 1) << when;
            EXPECT_EQ(statusBar->y(), footer->geometry().bottom() + 1) << when;
            EXPECT_EQ(statusBar->geometry().bottom() + 1, frmMain.findChild<QWidget*>("client")->height()) << when;
        }
    }
};

TEST_F(LabelFitTest, EveryKeyOfTheKeySettingsFitsBesideTheButtons)
{
    WriteStore("");
    // Each modifier and key for each target: the three targets take three
    // neighbours of the list, since one chord binds only once.
    std::vector<HotkeyAssignment> chords;
    for (int32_t modifier = 0; modifier < static_cast<int32_t>(ModifierRadioTexts().size()); ++modifier) {
        for (int32_t key = 0; key < static_cast<int32_t>(KeyListTexts().size()); ++key) {
            chords.push_back({ListIndexToKeyCode(key), RadioIndexToModifier(modifier)});
        }
    }
    for (size_t first = 0; first < chords.size(); ++first) {
        HotkeyAssignments assignments;
        for (size_t target = 0; target < assignments.size(); ++target) {
            assignments[target] = chords[(first + target) % chords.size()];
        }
        WriteHotkeyAssignments(StoreFile(), assignments);
        ExpectLabelsFit("chords from " + std::to_string(first));
    }
}

// The Wayland back end's reasons for targets it cannot capture, as the labels show them.
const char* const ActiveWindowUntold = "このデスクトップはアクティブウィンドウを Velmora に知らせません";
const char* const MouseWindowUntold = "このデスクトップはマウスの下のウィンドウを Velmora に知らせません";
const char* const NoScreenReading = "このデスクトップは画面を読み取る方法 (wlr-screencopy、スクリーンショットのポータル) を "
                                    "Velmora に提供していないため、キャプチャできません";
const char* const NoSharedMemory = "このデスクトップは画面を受け取る共有メモリ (wl_shm) を提供していないため、キャプチャできません";

TEST_F(LabelFitTest, DesktopKeyBindingsAndRefusedTargetsFitBesideTheButtons)
{
    hotkeys.grabsKeys = false;
    ExpectLabelsFit("desktop key bindings");

    screen.capabilities.Refuse(CaptureTarget::MouseWindow, MouseWindowUntold);
    ExpectLabelsFit("desktop key bindings, no window under the mouse");
    hotkeys.grabsKeys = true;
    ExpectLabelsFit("portal keys, no window under the mouse");

    screen.capabilities.Refuse(CaptureTarget::ActiveWindow, ActiveWindowUntold);
    ExpectLabelsFit("portal keys, no active window, no window under the mouse");

    for (const char* problem : {NoScreenReading, NoSharedMemory}) {
        for (const auto& [target, name] : kCaptureTargetNames) {
            screen.capabilities.Refuse(target, problem);
        }
        ExpectLabelsFit(problem);
    }
}

// The preview keeps its height through the switch while the bottom area grows and shrinks.
TEST_F(LabelFitTest, TheWindowGrowsAndShrinksWithItsLabelsThePreviewShownOrNot)
{
    WriteStore("[Setting]\nAfterPreview=0\n");
    TfrmMain& frmMain = MakeWindow();
    const auto* client = frmMain.findChild<QWidget*>("client");
    const auto* footer = frmMain.findChild<QWidget*>("Panel3");
    const auto* preview = frmMain.findChild<QWidget*>("pnlPreview");
    auto* previewSwitch = frmMain.findChild<QCheckBox*>("chkAfterPreview");
    ASSERT_EQ(client->height(), 217);

    hotkeys.SetAvailable(static_cast<int32_t>(CaptureTarget::ActiveWindow), false);
    const int grown = footer->height() - 66;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(client->height(), 217 + grown);
    EXPECT_EQ(frmMain.height(), frmMain.menuBar()->height() + client->height());

    previewSwitch->setChecked(true);
    EXPECT_EQ(preview->height(), 335);
    EXPECT_EQ(client->height(), 552 + grown);

    hotkeys.SetAvailable(static_cast<int32_t>(CaptureTarget::ActiveWindow), true);
    EXPECT_EQ(footer->height(), 66);
    EXPECT_EQ(preview->height(), 335);
    EXPECT_EQ(client->height(), 552);

    previewSwitch->setChecked(false);
    EXPECT_EQ(client->height(), 217);
}

TEST_F(LabelFitTest, TheAboutBoxHoldsItsTexts)
{
    const TAboutBox box(sound);
    for (const std::string& fault : LabelFaults(box)) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(box.findChild<QPushButton*>("cmdOK")->geometry(), QRect(136, 152, 89, 25));
}

}  // namespace
}  // namespace velmora::test_support
