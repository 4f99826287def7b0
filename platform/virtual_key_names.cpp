#include "platform/virtual_key_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

// Keys with one plain meaning on every layout. Lock and modifier keys are left
// out: they cannot serve as a hotkey's key.
constexpr std::array<std::pair<int32_t, const char*>, 29> kNamedKeys{{
    {0x08, "BackSpace"},   {0x09, "Tab"},          {0x0C, "Clear"},       {0x0D, "Return"},
    {0x13, "Pause"},       {0x1B, "Escape"},       {0x20, "space"},       {0x21, "Prior"},
    {0x22, "Next"},        {0x23, "End"},          {0x24, "Home"},        {0x25, "Left"},
    {0x26, "Up"},          {0x27, "Right"},        {0x28, "Down"},        {0x29, "Select"},
    {0x2A, "Print"},       {0x2B, "Execute"},      {0x2C, "Print"},       {0x2D, "Insert"},
    {0x2E, "Delete"},      {0x2F, "Help"},         {0x5D, "Menu"},        {0x6A, "KP_Multiply"},
    {0x6B, "KP_Add"},      {0x6C, "KP_Separator"}, {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"},
    {0x6F, "KP_Divide"},
}};

constexpr int32_t kKnownFlags = stored_modifier::Alt | stored_modifier::Control | stored_modifier::Shift |
                                 stored_modifier::Windows | stored_modifier::NoRepeat;

// The xkb keysym name of the key the code stands for; empty when none does.
std::string KeysymNameOfVirtualKey(int32_t virtualKey)
{
    if (virtualKey >= 0x30 && virtualKey <= 0x39) {
        return std::string(1, static_cast<char>('0' + (virtualKey - 0x30)));
    }
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
        // Letters by their unshifted keysym.
        return std::string(1, static_cast<char>('a' + (virtualKey - 0x41)));
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return "KP_" + std::to_string(virtualKey - 0x60);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x87) {
        return "F" + std::to_string(virtualKey - 0x70 + 1);
    }
    const auto* named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                     [virtualKey](const auto& entry) { return entry.first == virtualKey; });
    return named != kNamedKeys.end() ? named->second : std::string();
}

}  // namespace

KeyChord KeyChordOfStoredHotkey(int32_t modifierFlags, int32_t virtualKey)
{
    if ((modifierFlags & ~kKnownFlags) != 0) {
        return {};
    }
    return {.keysym = KeysymNameOfVirtualKey(virtualKey),
            .alt = (modifierFlags & stored_modifier::Alt) != 0,
            .control = (modifierFlags & stored_modifier::Control) != 0,
            .shift = (modifierFlags & stored_modifier::Shift) != 0,
            .super = (modifierFlags & stored_modifier::Windows) != 0};
}

std::optional<int32_t> VirtualKeyOfKeysym(const std::string& keysym)
{
    if (keysym.empty()) {
        return std::nullopt;
    }
    // From the top: of two codes of one key, the later is the one keyboards send.
    for (int32_t virtualKey = 0xFE; virtualKey > 0; --virtualKey) {
        if (KeysymNameOfVirtualKey(virtualKey) == keysym) {
            return virtualKey;
        }
    }
    return std::nullopt;
}

}  // namespace velmora
