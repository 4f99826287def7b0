#pragma once

#include "platform/wayland/toolkit_activated_attention.h"

namespace velmora {

// The flash where the compositor offers xdg-activation: a request to activate
// the window with a token made for no input event, which the compositor does
// not grant but shows as the window's wish for attention (KWin marks its
// task-bar entry, GNOME shows a notice, other wlroots compositors mark it
// urgent). Sent once per flash on the toolkit's own Wayland connection,
// whose surface the window is; the protocol cannot take it back, so the mark
// stays until the user turns to the window. Where the toolkit's platform is
// not Wayland's, or the compositor offers no xdg-activation, nothing shows.
class XdgActivationAttention : public ToolkitActivatedAttention {
public:
    void Demand(const QWidget& window) override;
    void Withdraw(const QWidget& window) override;

private:
    bool demanded_ = false;
    bool offered_ = true;
};

}  // namespace velmora
