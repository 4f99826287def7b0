#pragma once

#include <set>
#include <string>

#include "capture/capture_target.h"
#include "platform/capture_capabilities.h"

namespace velmora {

// The label texts that tell the user the current hotkeys (FullScreenKeyText,
// ActiveWindowKeyText, MouseWindowKeyText, RegionKeyText); empty for a hotkey
// whose registration was refused, the key marked unavailable where the
// desktop keeps it for itself.
struct HotkeyTexts {
    std::string fullScreen;
    std::string activeWindow;
    std::string mouseWindow;
    std::string region;

    std::string& operator[](CaptureTarget target);
    const std::string& operator[](CaptureTarget target) const;
};

// A hotkey's label text marked as a key that cannot be used now.
std::string UnavailableText(const std::string& text);

// What the four hotkey labels say: each target's hotkey as its registration
// left it, or why this desktop cannot capture the target, marked while a
// keyboard change has taken the hotkey's key away.
class HotkeyLabels {
public:
    HotkeyLabels() = default;
    HotkeyLabels(HotkeyTexts registered, const CaptureCapabilities& capabilities);

    std::string Text(CaptureTarget target) const;
    // A keyboard change took the target's key away (false) or gave it back.
    void SetAvailable(CaptureTarget target, bool available);

private:
    HotkeyTexts texts_;
    std::set<CaptureTarget> unavailable_;
};

}  // namespace velmora
