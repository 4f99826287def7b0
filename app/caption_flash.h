#pragma once

#include <chrono>
#include <cstdint>

#include <QObject>
#include <QTimer>

#include "capture/flash_notification.h"
#include "platform/window_attention.h"

class QWidget;

namespace velmora {

// The caption flash, driven by the event loop.
class CaptionFlash : public QObject, public FlashNotification {
public:
    // Flashes the window, which must outlive it.
    CaptionFlash(WindowAttention& attention, const QWidget& window);
    // A running flash ends in the normal look.
    ~CaptionFlash() override;
    CaptionFlash(const CaptionFlash&) = delete;
    CaptionFlash& operator=(const CaptionFlash&) = delete;

    void FlashNotify(int32_t count, float duration) override;
    // Ends a running flash in the normal look at once; before its window goes.
    void Stop();
    bool Running() const { return timer_.isActive(); }
    // The time the running flash waits between its switches.
    std::chrono::milliseconds Interval() const { return timer_.intervalAsDuration(); }

private:
    void Step();

    WindowAttention& attention_;
    const QWidget& window_;
    QTimer timer_;
    int32_t switchesLeft_ = 0;
};

}  // namespace velmora
