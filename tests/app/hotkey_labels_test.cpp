/*
 * Checks what the hotkey labels say when a key or a target is not to be had. One test takes a key
 * away from a running window and gives it back; the other refuses a target before the window is
 * made, then presses its key. In both, the neighbouring labels must stay as they are.
 */
#include <QLabel>

#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

using HotkeyLabelsTest = MainWindowTest;

TEST_F(HotkeyLabelsTest, AHotkeyLostToAKeyboardChangeIsToldAndMarkedUntilItComesBack)
{
    TfrmMain& frmMain = MakeWindow();
    const QLabel& mouseWindow = Control<QLabel>(frmMain, "lblMouseWindow");
    ASSERT_TRUE(boxes.shown.empty());
    boxes.onShow = [&](const auto&) {
        // The label already tells it while the box is open.
        EXPECT_EQ(mouseWindow.text(), "（使用できません）[F12]でマウスの下のウィンドウ");
        EXPECT_EQ(sound.beeps, 1);
    };

    // 102 is the id of the capture of the window under the mouse. The call sets off the handler
    // above, so the label has to change before the box opens.
    hotkeys.SetAvailable(102, false);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "キーボードの設定が変わったため、ホットキーが使えなくなりました！\r\n\r\n"
              "マウスの下のウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。");
    EXPECT_EQ(boxes.shown[0].caption, "Velmora");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(Control<QLabel>(frmMain, "lblFullScreen").text(), "[PrintScreen]でスクリーン全体");
    EXPECT_EQ(Control<QLabel>(frmMain, "lblActiveWindow").text(), "[Alt]+[PrintScreen]でアクティブウィンドウ");

    hotkeys.SetAvailable(102, true);
    EXPECT_EQ(mouseWindow.text(), "[F12]でマウスの下のウィンドウ");
    // Getting the key back restores the label without a second box.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Told from the start, not only when a capture is asked for.
TEST_F(HotkeyLabelsTest, ATargetTheDesktopCannotCaptureSaysWhyInItsLabel)
{
    const char* const reason = "このデスクトップはアクティブウィンドウを Velmora に知らせません";
    screen.capabilities.Refuse(CaptureTarget::ActiveWindow, reason);
    TfrmMain& frmMain = MakeWindow();
    EXPECT_EQ(Control<QLabel>(frmMain, "lblActiveWindow").text(), reason);
    EXPECT_EQ(Control<QLabel>(frmMain, "lblFullScreen").text(), "[PrintScreen]でスクリーン全体");
    EXPECT_EQ(Control<QLabel>(frmMain, "lblMouseWindow").text(), "[F12]でマウスの下のウィンドウ");
    EXPECT_EQ(Control<QLabel>(frmMain, "lblRegion").text(), "[Shift]+[PrintScreen]で範囲");
    EXPECT_TRUE(boxes.shown.empty());

    ShowWindow();
    ASSERT_TRUE(hotkeys.Press(101));
    // The press may be answered later from the event loop, so the box is waited for.
    ASSERT_TRUE(WaitUntil([&] { return !boxes.shown.empty(); }));
    EXPECT_TRUE(screen.captures.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "このデスクトップはアクティブウィンドウを Velmora に知らせません.");
}

}  // namespace
}  // namespace velmora::test_support
