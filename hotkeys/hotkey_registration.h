#pragma once

#include <string>

#include "hotkeys/hotkey_labels.h"
#include "platform/hotkey_service.h"
#include "platform/message_boxes.h"
#include "platform/system_sound.h"

namespace velmora {

struct HotkeyRegistrationServices {
    HotkeyService& hotkeys;
    SystemSound& sound;
    MessageBoxes& messageBoxes;
    const std::string& settingsFile;
};

// Registers the four capture hotkeys from the stored assignment, each bound
// as the key chord its stored values stand for, unchecked against the key
// list, reporting each refusal in its own box. Throws SettingsError when
// the assignment cannot be read; nothing is registered then.
HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services);

void UnregisterCaptureHotkeys(HotkeyService& hotkeys);

// A registered hotkey that a keyboard change has left without its key: the
// default beep, then a box naming the target. Ids outside the four targets are ignored.
void ReportLostHotkey(SystemSound& sound, MessageBoxes& messageBoxes, int32_t id);

}  // namespace velmora
