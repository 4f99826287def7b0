#pragma once

#include <chrono>
#include <cstdint>

#include <QObject>
#include <QTimer>

#include "platform/window_attention.h"

class QWidget;

namespace velmora {

// The caption flash that tells the user a capture has happened, driven by the
// event loop so that a press made meanwhile is captured at once.
class CaptionFlash : public QObject {
public:
    // Flashes the window, which must outlive it.
    CaptionFlash(WindowAttention& attention, const QWidget& window);
    // A running flash ends in the normal look.
    ~CaptionFlash() override;
    CaptionFlash(const CaptionFlash&) = delete;
    CaptionFlash& operator=(const CaptionFlash&) = delete;

    // Switches the window's look now and then every duration seconds, count + 1
    // times in all, and sets it back to normal duration seconds after the last
    // switch. A flash already running starts afresh. A negative count only
    // sets the normal look.
    void FlashNotify(int32_t count, float duration);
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
