/*
 * Picks each target's label text and adds the unavailable mark when the text is asked for. The
 * stored texts stay unmarked, so giving a key back needs only its removal from the set.
 */
#include "hotkeys/hotkey_labels.h"

#include <utility>

namespace velmora {

std::string& HotkeyTexts::operator[](CaptureTarget target)
{
    // Shares the const lookup; casting const away is valid because this object is not const here.
    return const_cast<std::string&>(std::as_const(*this)[target]);
}

const std::string& HotkeyTexts::operator[](CaptureTarget target) const
{
    switch (target) {
    case CaptureTarget::FullScreen:
        return fullScreen;
    case CaptureTarget::ActiveWindow:
        return activeWindow;
    case CaptureTarget::MouseWindow:
        return mouseWindow;
    case CaptureTarget::Region:
        return region;
    }
    // Reached only by a value outside the enumerators above.
    return fullScreen;
}

std::string UnavailableText(const std::string& text)
{
    return "（使用できません）" + text;
}

HotkeyLabels::HotkeyLabels(HotkeyTexts registered, const CaptureCapabilities& capabilities)
    : texts_(std::move(registered))
{
    // Told from the start, not only when a capture is asked for.
    for (const auto& [target, name] : kCaptureTargetNames) {
        if (!capabilities.CanCapture(target)) {
            // The reason replaces the hotkey's text, as the key could capture nothing here.
            texts_[target] = capabilities.ReasonFor(target);
        }
    }
}

std::string HotkeyLabels::Text(CaptureTarget target) const
{
    return unavailable_.contains(target) ? UnavailableText(texts_[target]) : texts_[target];
}

void HotkeyLabels::SetAvailable(CaptureTarget target, bool available)
{
    if (available) {
        unavailable_.erase(target);
    } else {
        unavailable_.insert(target);
    }
}

}  // namespace velmora
