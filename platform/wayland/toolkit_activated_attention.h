#pragma once

#include <QWidget>

#include "platform/window_attention.h"

namespace velmora {

// Window attention whose window is made active through the toolkit, which
// asks the compositor with its activation protocol and the token of the
// user's last input.
class ToolkitActivatedAttention : public WindowAttention {
public:
    void Activate(QWidget& window) override { window.activateWindow(); }
};

}  // namespace velmora
