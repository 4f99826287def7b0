/*
 * Checks the text shown for each capture target, which is put together from the registration's
 * texts, the desktop's capabilities and whether the hotkey has its key at the moment.
 */
#include "hotkeys/hotkey_labels.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// In the order full screen, active window, mouse window, region. The empty second text stands for
// a refused registration.
const HotkeyTexts kRegistered{"[PrintScreen]でスクリーン全体", "", "[F12]でマウスの下のウィンドウ",
                              "[Shift]+[PrintScreen]で範囲"};

TEST(HotkeyLabels, ATargetTheDesktopCannotCaptureHasItsReasonForItsText)
{
    CaptureCapabilities capabilities;
    // The reason takes the place of a text that was registered, so the refusal wins over the
    // hotkey.
    capabilities.Refuse(CaptureTarget::MouseWindow, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    const HotkeyLabels labels(kRegistered, capabilities);
    EXPECT_EQ(labels.Text(CaptureTarget::FullScreen), "[PrintScreen]でスクリーン全体");
    EXPECT_EQ(labels.Text(CaptureTarget::ActiveWindow), "") << "its registration was refused";
    EXPECT_EQ(labels.Text(CaptureTarget::MouseWindow), "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
}

TEST(HotkeyLabels, AHotkeyWithoutItsKeyIsMarkedUntilTheKeyComesBack)
{
    HotkeyLabels labels(kRegistered, {});
    labels.SetAvailable(CaptureTarget::MouseWindow, false);
    // Repeated on purpose: the mark must not be added twice.
    labels.SetAvailable(CaptureTarget::MouseWindow, false);
    EXPECT_EQ(labels.Text(CaptureTarget::MouseWindow), "（使用できません）[F12]でマウスの下のウィンドウ");
    EXPECT_EQ(labels.Text(CaptureTarget::FullScreen), "[PrintScreen]でスクリーン全体");
    labels.SetAvailable(CaptureTarget::MouseWindow, true);
    EXPECT_EQ(labels.Text(CaptureTarget::MouseWindow), "[F12]でマウスの下のウィンドウ");
}

}  // namespace
}  // namespace velmora
