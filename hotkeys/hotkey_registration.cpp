#include "hotkeys/hotkey_registration.h"

#include <array>

#include "capture/capture_target.h"
#include "hotkeys/key_vocabulary.h"
#include "settings/settings_store.h"

namespace velmora {
namespace {

struct TargetHotkey {
    CaptureTarget target;
    const char* keyName;
    int32_t defaultKey;
    const char* modifierName;
    int32_t defaultModifier;
    const char* textSuffix;
    const char* failureLine;
    std::string HotkeyTexts::*text;
};

const std::array<TargetHotkey, 3> kTargets{{
    {CaptureTarget::FullScreen, "KeyFullScreen", 44, "ModFullScreen", 0, "でスクリーン全体",
     "スクリーン全体のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::fullScreen},
    {CaptureTarget::ActiveWindow, "KeyActiveWindow", 44, "ModActiveWindow", 1, "でアクティブウィンドウ",
     "アクティブウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::activeWindow},
    {CaptureTarget::MouseWindow, "KeyMouseWindow", 123, "ModMouseWindow", 0, "でマウスの下のウィンドウ",
     "マウスの下のウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。",
     &HotkeyTexts::mouseWindow},
}};

struct Assignment {
    int32_t key = 0;
    int32_t modifier = 0;
};

// One batch, in the stored order: the three keys, then the three modifiers.
std::array<Assignment, 3> ReadAssignment()
{
    std::array<Assignment, 3> assignment;
    SettingsStore store;
    for (size_t i = 0; i < kTargets.size(); ++i) {
        assignment[i].key = store.ReadInteger("Setting", kTargets[i].keyName, kTargets[i].defaultKey);
    }
    for (size_t i = 0; i < kTargets.size(); ++i) {
        assignment[i].modifier = store.ReadInteger("Setting", kTargets[i].modifierName, kTargets[i].defaultModifier);
    }
    return assignment;
}

}  // namespace

HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services)
{
    const std::array<Assignment, 3> assignment = ReadAssignment();
    HotkeyTexts texts;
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

void UnregisterCaptureHotkeys(HotkeyService& hotkeys)
{
    for (const TargetHotkey& target : kTargets) {
        hotkeys.UnregisterHotKey(static_cast<int32_t>(target.target));
    }
}

}  // namespace velmora
