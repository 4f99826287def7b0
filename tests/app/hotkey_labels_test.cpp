#include <QLabel>

#include "tests/app/main_window_fixture.h"

namespace velmora::test_support {
namespace {

using HotkeyLabelsTest = MainWindowTest;

TEST_F(HotkeyLabelsTest, AHotkeyLostToAKeyboardChangeIsToldAndMarkedUntilItComesBack)
{
    TfrmMain& frmMain = MakeWindow();
    ASSERT_TRUE(boxes.shown.empty());
    boxes.onShow = [&](const auto&) {
        // The label already tells it while the box is open.
        EXPECT_EQ(frmMain.lblMouseWindow->text(), "（使用できません）[F12]でマウスの下のウィンドウ");
        EXPECT_EQ(sound.beeps, 1);
    };

    hotkeys.SetAvailable(102, false);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "キーボードの設定が変わったため、ホットキーが使えなくなりました！\r\n\r\n"
              "マウスの下のウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。");
    EXPECT_EQ(boxes.shown[0].caption, "Velmora");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(frmMain.lblFullScreen->text(), "[PrintScreen]でスクリーン全体");
    EXPECT_EQ(frmMain.lblActiveWindow->text(), "[Alt]+[PrintScreen]でアクティブウィンドウ");

    hotkeys.SetAvailable(102, true);
    EXPECT_EQ(frmMain.lblMouseWindow->text(), "[F12]でマウスの下のウィンドウ");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace velmora::test_support
