#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace velmora {

// Which area a hotkey captures; the value is the hotkey's identifier.
enum class CaptureTarget : int32_t {
    FullScreen = 100,
    ActiveWindow = 101,
    MouseWindow = 102,
    // A rectangle the user drags on the whole screen, frozen at the press.
    Region = 103,
};

// Each target's name on the command line and on the session bus.
inline constexpr std::array<std::pair<CaptureTarget, std::string_view>, 4> kCaptureTargetNames{{
    {CaptureTarget::FullScreen, "full"},
    {CaptureTarget::ActiveWindow, "active"},
    {CaptureTarget::MouseWindow, "mouse"},
    {CaptureTarget::Region, "region"},
}};

// What each target captures, as the program's texts name it.
constexpr std::string_view CaptureTargetTitle(CaptureTarget target)
{
    switch (target) {
    case CaptureTarget::FullScreen:
        return "スクリーン全体";
    case CaptureTarget::ActiveWindow:
        return "アクティブウィンドウ";
    case CaptureTarget::MouseWindow:
        return "マウスの下のウィンドウ";
    case CaptureTarget::Region:
        return "範囲";
    }
    return {};
}

constexpr std::optional<CaptureTarget> CaptureTargetNamed(std::string_view name)
{
    for (const auto& [target, targetName] : kCaptureTargetNames) {
        if (targetName == name) {
            return target;
        }
    }
    return std::nullopt;
}

// The target of a hotkey's identifier; none for an identifier of no target.
constexpr std::optional<CaptureTarget> CaptureTargetOfHotkey(int32_t id)
{
    for (const auto& [target, name] : kCaptureTargetNames) {
        if (static_cast<int32_t>(target) == id) {
            return target;
        }
    }
    return std::nullopt;
}

constexpr std::string_view CaptureTargetName(CaptureTarget target)
{
    for (const auto& [named, name] : kCaptureTargetNames) {
        if (named == target) {
            return name;
        }
    }
    return {};
}

}  // namespace velmora
