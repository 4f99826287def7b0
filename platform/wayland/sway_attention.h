#pragma once

#include <string>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/toolkit_activated_attention.h"

namespace velmora {

// The flash on sway: the window's urgent state, set and cleared with sway's
// "urgent" command over its IPC, which colours the window's title bar and
// its workspace's button as an urgency hint does on X11. An activation
// request (xdg-activation) would mark it too, but sway gives such a request
// the focus instead under "focus_on_window_activation smart" or "focus",
// taking it from the window the user works in. sway marks no window that
// has the focus.
class SwayAttention : public ToolkitActivatedAttention {
public:
    explicit SwayAttention(std::string socketPath);

    // Marks every window of this process once per flash; the later beats pass.
    void Demand(const QWidget& window) override;
    // Returns once sway has cleared the mark.
    void Withdraw(const QWidget& window) override;

private:
    // A failure leaves the window as it was: the flash is no step a capture
    // depends on, so it is said on the standard error only.
    void SetUrgent(bool urgent);

    SwayIpc ipc_;
    bool demanded_ = false;
};

}  // namespace velmora
