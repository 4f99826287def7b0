#include "hotkeys/hotkey_registration.h"

#include <array>

#include "capture/capture_target.h"
#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/key_vocabulary.h"
#include "platform/virtual_key_names.h"

namespace velmora {
namespace {

// The targets in the order of the stored assignment.
constexpr std::array<CaptureTarget, kCaptureTargetNames.size()> kTargets{
    CaptureTarget::FullScreen, CaptureTarget::ActiveWindow, CaptureTarget::MouseWindow, CaptureTarget::Region};

std::string TargetKeyText(CaptureTarget target)
{
    return std::string(CaptureTargetTitle(target)) + "のキャプチャに割り当てられたキー";
}

// Why a target's key may not work: another program that holds it.
std::string FailureLine(CaptureTarget target)
{
    return TargetKeyText(target) + "がすでに他のソフトで使われている可能性があります。";
}

std::string TextSuffix(CaptureTarget target)
{
    return "で" + std::string(CaptureTargetTitle(target));
}

// The labels name what to bind instead.
HotkeyTexts DesktopKeyBindingTexts()
{
    HotkeyTexts texts;
    for (const CaptureTarget target : kTargets) {
        texts[target] = "デスクトップのキー設定 (velmora --capture " + std::string(CaptureTargetName(target)) + ") " +
                        TextSuffix(target);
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
        const CaptureTarget target = kTargets[i];
        const std::string keyText =
            ModifierDisplayPrefix(assignment[i].modifier) + KeyDisplayName(assignment[i].key) + TextSuffix(target);
        if (services.hotkeys.Bind(static_cast<int32_t>(target),
                                  KeyChordOfStoredHotkey(assignment[i].modifier, assignment[i].key))) {
            texts[target] = keyText;
        } else if (!services.hotkeys.GrabsKeys()) {
            // The keys' service gave up on grabbing any (a desktop portal that
            // failed to bind them): the desktop's own key bindings remain.
            return DesktopKeyBindingTexts();
        } else {
            const std::string refusal = services.hotkeys.RefusalOf(static_cast<int32_t>(target));
            services.sound.Bell();
            services.messageBoxes.ShowMessage(std::string("ホットキーの登録に失敗しました！\r\n\r\n") +
                                                  (refusal.empty() ? FailureLine(target)
                                                                   : TargetKeyText(target) + "は使えません。" + refusal),
                                              "Velmora", MessageIcon::Error);
            // A key the desktop keeps for itself is named, marked as unusable.
            if (!refusal.empty()) {
                texts[target] = UnavailableText(keyText);
            }
        }
    }
    return texts;
}

void ReportLostHotkey(SystemSound& sound, MessageBoxes& messageBoxes, int32_t id)
{
    for (const CaptureTarget target : kTargets) {
        if (static_cast<int32_t>(target) == id) {
            sound.Bell();
            messageBoxes.ShowMessage(std::string("キーボードの設定が変わったため、ホットキーが使えなくなりました！\r\n\r\n") +
                                         FailureLine(target),
                                     "Velmora", MessageIcon::Error);
        }
    }
}

void UnregisterCaptureHotkeys(HotkeyService& hotkeys)
{
    for (const CaptureTarget target : kTargets) {
        hotkeys.Unbind(static_cast<int32_t>(target));
    }
}

}  // namespace velmora
