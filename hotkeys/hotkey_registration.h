#pragma once

#include <string>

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

// Registers the three capture hotkeys from the stored assignment, used exactly
// as stored, reporting each refusal in its own box. Throws SettingsError when
// the assignment cannot be read; nothing is registered then.
HotkeyTexts RegisterCaptureHotkeys(const HotkeyRegistrationServices& services);

void UnregisterCaptureHotkeys(HotkeyService& hotkeys);

}  // namespace velmora
