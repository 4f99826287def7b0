#pragma once

#include "platform/window_attention.h"

namespace velmora {

// The caption and the task-bar button flashed as Windows flashes them.
class Win32Attention : public WindowAttention {
public:
    void Demand(const QWidget& window) override;
    void Withdraw(const QWidget& window) override;
    void Activate(QWidget& window) override;
};

}  // namespace velmora
