#pragma once

#include <string>

#include "platform/capture_capabilities.h"
#include "platform/hotkey_service.h"
#include "platform/message_boxes.h"
#include "platform/system_sound.h"

namespace velmora {

// The label texts that tell the user the current hotkeys; empty for a hotkey
// whose registration was refused.
struct HotkeyTexts {
    std::string fullScreen;
    std::string activeWindow;
    std::string mouseWindow;
};

struct HotkeyRegistrationServices {
    HotkeyService& hotkeys;
    SystemSound& sound;
    MessageBoxes& messageBoxes;
    const std::string& settingsFile;
};

// Registers the three capture hotkeys from the stored assignment, each bound
// as the key chord its stored values stand for, unchecked against the key
// list, reporting each refusal in its own box. Throws SettingsError when
// the assignment cannot be read; nothing is registered then.
HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services);

// The texts with the reason in place of each target's that this desktop
// cannot capture, so that the label says so from the start.
HotkeyTexts WithCaptureCapabilities(HotkeyTexts texts, const CaptureCapabilities& capabilities);

void UnregisterCaptureHotkeys(HotkeyService& hotkeys);

// A registered hotkey that a keyboard change has left without its key: the
// default beep, then a box naming the target. Ids outside the three targets are ignored.
void ReportLostHotkey(SystemSound& sound, MessageBoxes& messageBoxes, int32_t id);

// The label text of a hotkey while it has no key, from its text when it had one.
std::string LostHotkeyText(const std::string& text);

}  // namespace velmora
