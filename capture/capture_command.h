#pragma once

#include <cstdint>

#include "capture/capture_host.h"
#include "capture/capture_target.h"
#include "platform/clipboard.h"
#include "platform/screen_grabber.h"
#include "platform/system_sound.h"

namespace velmora {

struct CaptureServices {
    ScreenGrabber& screen;
    SystemSound& sound;
    Clipboard& clipboard;
};

// One press of a capture hotkey: grabs the target at the chosen depth, saves it
// under the next file name, runs the chosen after-capture options, advances the
// counter and signals completion. A target that has no window ends quietly
// after the opening beep. A failing step throws PlatformError once the busy
// cursor is gone; the counter and the next name then stay as they were.
void CaptureAndSave(CaptureTarget target, CaptureHost& host, const CaptureServices& services);

// Switches the window's attention look count + 1 times, duration seconds apart,
// handling no events meanwhile, then sets it back to normal.
void FlashNotify(ScreenGrabber& screen, WindowHandle window, int32_t count, float duration);

}  // namespace velmora
