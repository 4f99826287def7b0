#pragma once

#include <optional>

#include "platform/geometry.h"

namespace velmora {

// What a Wayland compositor tells a client about its windows, through an
// interface of its own: Wayland itself tells none of it. None of the
// compositors read here tells where the pointer is, so the window under the
// pointer is never known.
class WindowInformation {
public:
    virtual ~WindowInformation() = default;

    virtual bool TellsFocusedWindow() const = 0;
    // The focused window's rectangle with its frame and title bar; nullopt
    // when no window has the focus. Throws PlatformError.
    virtual std::optional<ScreenRect> FocusedWindow() = 0;
};

// A compositor that tells nothing.
class NoWindowInformation : public WindowInformation {
public:
    bool TellsFocusedWindow() const override { return false; }
    std::optional<ScreenRect> FocusedWindow() override { return std::nullopt; }
};

}  // namespace velmora
