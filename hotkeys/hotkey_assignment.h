#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

// One hotkey as the settings file stores it: modifier flags and a virtual-key
// code (KeyChordOfStoredHotkey gives the chord they stand for).
struct HotkeyAssignment {
    int32_t key = 0;
    int32_t modifier = 0;
};

// The four hotkeys, in the order of the capture targets: the whole screen,
// the active window, the window under the mouse, a region.
using HotkeyAssignments = std::array<HotkeyAssignment, 4>;

// One batch in the stored order: the four keys, then the four modifiers.
// Throws SettingsError.
HotkeyAssignments ReadHotkeyAssignments(const std::string& settingsFile);
void WriteHotkeyAssignments(const std::string& settingsFile, const HotkeyAssignments& assignments);

}  // namespace velmora
