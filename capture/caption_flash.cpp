/*
 * Flashes a window's caption from a repeating timer: FlashNotify makes the first switch itself,
 * each tick makes another through Step, and the tick after the last switch stops the timer and
 * restores the normal look.
 */
#include "capture/caption_flash.h"

#include <chrono>
#include <algorithm>
#include <cmath>

namespace velmora {

CaptionFlash::CaptionFlash(ScreenGrabber& screen) : screen_(screen)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

CaptionFlash::~CaptionFlash()
{
    Stop();
}

void CaptionFlash::FlashNotify(WindowHandle window, int32_t count, float duration)
{
    if (Running() && window != window_) {
        // The previous window gets its normal look back before window_ is overwritten, since later
        // steps no longer reach it.
        Stop();
    }
    if (count < 0) {
        timer_.stop();
        screen_.FlashWindow(window, false);
        return;
    }
    window_ = window;
    // A count of 2 with 0.5 seconds switches at 0, 500 and 1000 ms and restores the look at 1500
    // ms.
    switchesLeft_ = count + 1;
    timer_.start(std::chrono::milliseconds(std::lround(std::max(duration, 0.0f) * 1000.0f)));
    Step();
}

void CaptionFlash::Stop()
{
    if (Running()) {
        timer_.stop();
        screen_.FlashWindow(window_, false);
    }
}

void CaptionFlash::Step()
{
    if (switchesLeft_ > 0) {
        --switchesLeft_;
        screen_.FlashWindow(window_, true);
        return;
    }
    timer_.stop();
    screen_.FlashWindow(window_, false);
}

}  // namespace velmora
