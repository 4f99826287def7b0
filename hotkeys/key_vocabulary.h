#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The keys and modifiers a hotkey can be given in the key settings dialog, and
// the conversions between stored values, dialog positions and display texts.
// Values outside the vocabulary fall back as the dialog and labels expect.

// The 26 key-list texts, in list order.
std::span<const std::string_view> KeyListTexts();
// The 4 modifier radio texts, in radio order.
std::span<const std::string_view> ModifierRadioTexts();

int32_t KeyCodeToListIndex(int32_t keyCode);
int32_t ListIndexToKeyCode(int32_t listIndex);
int32_t ModifierToRadioIndex(int32_t modifier);
int32_t RadioIndexToModifier(int32_t radioIndex);
std::string KeyDisplayName(int32_t keyCode);
std::string ModifierDisplayPrefix(int32_t modifier);

}  // namespace velmora
