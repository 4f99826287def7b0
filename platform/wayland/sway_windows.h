#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/window_information.h"

namespace velmora {

// sway's IPC on the socket $SWAYSOCK names: the focused container from the
// layout tree. sway does not tell where the pointer is.
class SwayWindows : public WindowInformation {
public:
    explicit SwayWindows(std::string socketPath);

    bool TellsFocusedWindow() const override { return true; }
    std::optional<ScreenRect> FocusedWindow() override;

private:
    SwayIpc ipc_;
};

// The rectangle of the focused window in a sway layout tree (GET_TREE's JSON),
// its title bar and borders included;
// nullopt when the focus is on no window (an empty workspace). Throws
// PlatformError when the text is no tree.
std::optional<ScreenRect> FocusedWindowInTree(const std::string& treeJson);

}  // namespace velmora
