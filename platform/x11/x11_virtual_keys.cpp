#include "platform/x11/x11_virtual_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

// Keys with one plain meaning on every layout. Lock and modifier keys are left
// out: they cannot serve as a hotkey's key.
constexpr std::array<std::pair<int32_t, KeySym>, 29> kNamedKeys{{
    {0x08, XK_BackSpace},   {0x09, XK_Tab},         {0x0C, XK_Clear},       {0x0D, XK_Return},
    {0x13, XK_Pause},       {0x1B, XK_Escape},      {0x20, XK_space},       {0x21, XK_Prior},
    {0x22, XK_Next},        {0x23, XK_End},         {0x24, XK_Home},        {0x25, XK_Left},
    {0x26, XK_Up},          {0x27, XK_Right},       {0x28, XK_Down},        {0x29, XK_Select},
    {0x2A, XK_Print},       {0x2B, XK_Execute},     {0x2C, XK_Print},       {0x2D, XK_Insert},
    {0x2E, XK_Delete},      {0x2F, XK_Help},        {0x5D, XK_Menu},        {0x6A, XK_KP_Multiply},
    {0x6B, XK_KP_Add},      {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},
    {0x6F, XK_KP_Divide},
}};

// Runs of consecutive codes that map onto consecutive keysyms.
struct KeyRun {
    int32_t firstCode;
    int32_t lastCode;
    KeySym firstKeysym;
};

constexpr std::array<KeyRun, 4> kKeyRuns{{
    {0x30, 0x39, XK_0},     // digits
    {0x41, 0x5A, XK_a},     // letters, by their unshifted keysym
    {0x60, 0x69, XK_KP_0},  // numeric keypad digits
    {0x70, 0x87, XK_F1},    // F1 to F24
}};

}  // namespace

KeySym KeysymOfVirtualKey(int32_t virtualKey)
{
    for (const KeyRun& run : kKeyRuns) {
        if (virtualKey >= run.firstCode && virtualKey <= run.lastCode) {
            return run.firstKeysym + static_cast<KeySym>(virtualKey - run.firstCode);
        }
    }
    const auto* named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                     [virtualKey](const auto& entry) { return entry.first == virtualKey; });
    return named != kNamedKeys.end() ? named->second : kNoSymbol;
}

}  // namespace velmora
