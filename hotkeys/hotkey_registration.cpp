#include "hotkeys/hotkey_registration.h"

#include <array>

#include "capture/capture_target.h"
#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/key_vocabulary.h"
#include "platform/virtual_key_names.h"

namespace velmora {
namespace {

struct TargetHotkey {
    CaptureTarget target;
    const char* failureLine;
};

const std::array<TargetHotkey, kCaptureTargetNames.size()> kTargets{{
    {CaptureTarget::FullScreen,
     "スクリーン全体のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。"},
    {CaptureTarget::ActiveWindow,
     "アクティブウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。"},
    {CaptureTarget::MouseWindow,
     "マウスの下のウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。"},
    {CaptureTarget::Region, "範囲のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。"},
}};

std::string TextSuffix(const TargetHotkey& target)
{
    return "で" + std::string(CaptureTargetTitle(target.target));
}

// The labels name what to bind instead.
HotkeyTexts DesktopKeyBindingTexts()
{
    HotkeyTexts texts;
    for (const TargetHotkey& target : kTargets) {
        texts[target.target] = "デスクトップのキー設定 (velmora --capture " +
                               std::string(CaptureTargetName(target.target)) + ") " + TextSuffix(target);
    }
    return texts;
}

}  // namespace

HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services)
{
    if (!services.hotkeys.GrabsKeys()) {
        return DesktopKeyBindingTexts();
    }
    HotkeyTexts texts;
    const HotkeyAssignments assignment = ReadHotkeyAssignments(services.settingsFile);
    for (size_t i = 0; i < kTargets.size(); ++i) {
        const TargetHotkey& target = kTargets[i];
        const std::string keyText =
            ModifierDisplayPrefix(assignment[i].modifier) + KeyDisplayName(assignment[i].key) + TextSuffix(target);
        if (services.hotkeys.Bind(static_cast<int32_t>(target.target),
                                  KeyChordOfStoredHotkey(assignment[i].modifier, assignment[i].key))) {
            texts[target.target] = keyText;
        } else if (!services.hotkeys.GrabsKeys()) {
            // The keys' service gave up on grabbing any (a desktop portal that
            // failed to bind them): the desktop's own key bindings remain.
            return DesktopKeyBindingTexts();
        } else {
            const std::string refusal = services.hotkeys.RefusalOf(static_cast<int32_t>(target.target));
            services.sound.Bell();
            services.messageBoxes.ShowMessage(std::string("ホットキーの登録に失敗しました！\r\n\r\n") +
                                                  (refusal.empty() ? std::string(target.failureLine)
                                                                   : std::string(CaptureTargetTitle(target.target)) +
                                                                         "のキャプチャに割り当てられたキーは使えません。" + refusal),
                                              "Velmora", MessageIcon::Error);
            // A key the desktop keeps for itself is named, marked as unusable.
            if (!refusal.empty()) {
                texts[target.target] = UnavailableText(keyText);
            }
        }
    }
    return texts;
}

void ReportLostHotkey(SystemSound& sound, MessageBoxes& messageBoxes, int32_t id)
{
    for (const TargetHotkey& target : kTargets) {
        if (static_cast<int32_t>(target.target) == id) {
            sound.Bell();
            messageBoxes.ShowMessage(std::string("キーボードの設定が変わったため、ホットキーが使えなくなりました！\r\n\r\n") +
                                         target.failureLine,
                                     "Velmora", MessageIcon::Error);
        }
    }
}

void UnregisterCaptureHotkeys(HotkeyService& hotkeys)
{
    for (const TargetHotkey& target : kTargets) {
        hotkeys.Unbind(static_cast<int32_t>(target.target));
    }
}

}  // namespace velmora
