/*
 * Repeats a window's demand for attention on a timer and withdraws it at the end. FlashNotify sets
 * the number of steps and takes the first at once; the timer takes the rest through Step.
 */
#include "app/caption_flash.h"

#include <chrono>
#include <algorithm>
#include <cmath>

namespace velmora {

CaptionFlash::CaptionFlash(WindowAttention& attention, const QWidget& window) : attention_(attention), window_(window)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

CaptionFlash::~CaptionFlash()
{
    Stop();
}

void CaptionFlash::FlashNotify(int32_t count, float duration)
{
    // A negative count withdraws the demand even when no flash is running, unlike Stop.
    if (count < 0) {
        timer_.stop();
        attention_.Withdraw(window_);
        return;
    }
    // A count of 2 gives three demands, one now and two on timeouts; the third timeout withdraws.
    switchesLeft_ = count + 1;
    // The duration is in seconds: 0.25 becomes 250 ms, and negative values become 0.
    timer_.start(std::chrono::milliseconds(std::lround(std::max(duration, 0.0f) * 1000.0f)));
    Step();
}

void CaptionFlash::Stop()
{
    if (Running()) {
        timer_.stop();
        attention_.Withdraw(window_);
    }
}

void CaptionFlash::Step()
{
    if (switchesLeft_ > 0) {
        --switchesLeft_;
        attention_.Demand(window_);
        return;
    }
    timer_.stop();
    attention_.Withdraw(window_);
}

}  // namespace velmora
