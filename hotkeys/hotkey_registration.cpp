#include "hotkeys/hotkey_registration.h"

#include <array>

#include "capture/capture_target.h"
#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/key_vocabulary.h"

namespace velmora {
namespace {

struct TargetHotkey {
    CaptureTarget target;
    const char* textSuffix;
    const char* failureLine;
    std::string HotkeyTexts::*text;
};

const std::array<TargetHotkey, 3> kTargets{{
    {CaptureTarget::FullScreen, "でスクリーン全体",
     "スクリーン全体のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::fullScreen},
    {CaptureTarget::ActiveWindow, "でアクティブウィンドウ",
     "アクティブウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::activeWindow},
    {CaptureTarget::MouseWindow, "でマウスの下のウィンドウ",
     "マウスの下のウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::mouseWindow},
}};

}  // namespace

HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services)
{
    HotkeyTexts texts;
    if (!services.hotkeys.GrabsKeys()) {
        // The labels name what to bind instead.
        for (const TargetHotkey& target : kTargets) {
            texts.*target.text = "デスクトップのキー設定 (velmora --capture " +
                                 std::string(CaptureTargetName(target.target)) + ") " + target.textSuffix;
        }
        return texts;
    }
    const HotkeyAssignments assignment = ReadHotkeyAssignments(services.settingsFile);
    for (size_t i = 0; i < kTargets.size(); ++i) {
        const TargetHotkey& target = kTargets[i];
        if (services.hotkeys.RegisterHotKey(static_cast<int32_t>(target.target), assignment[i].modifier,
                                            assignment[i].key)) {
            texts.*target.text = ModifierDisplayPrefix(assignment[i].modifier) + KeyDisplayName(assignment[i].key) +
                                 target.textSuffix;
        } else {
            services.sound.MessageBeep();
            services.messageBoxes.ShowMessage(std::string("ホットキーの登録に失敗しました！\r\n\r\n") + target.failureLine,
                                              "Velmora", MessageIcon::Error);
        }
    }
    return texts;
}

void ReportLostHotkey(SystemSound& sound, MessageBoxes& messageBoxes, int32_t id)
{
    for (const TargetHotkey& target : kTargets) {
        if (static_cast<int32_t>(target.target) == id) {
            sound.MessageBeep();
            messageBoxes.ShowMessage(std::string("キーボードの設定が変わったため、ホットキーが使えなくなりました！\r\n\r\n") +
                                         target.failureLine,
                                     "Velmora", MessageIcon::Error);
        }
    }
}

std::string LostHotkeyText(const std::string& text)
{
    return "（使用できません）" + text;
}

void UnregisterCaptureHotkeys(HotkeyService& hotkeys)
{
    for (const TargetHotkey& target : kTargets) {
        hotkeys.UnregisterHotKey(static_cast<int32_t>(target.target));
    }
}

}  // namespace velmora
