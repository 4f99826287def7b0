#pragma once

#include <cstdint>

#include "capture/bmp_file.h"
#include "capture/caption_flash.h"
#include "capture/capture_host.h"
#include "capture/capture_target.h"
#include "capture/jpeg_file.h"
#include "platform/clipboard.h"
#include "platform/screen_capture.h"
#include "platform/system_sound.h"

namespace velmora {

struct CaptureServices {
    ScreenCapture& screen;
    SystemSound& sound;
    Clipboard& clipboard;
    CaptionFlash& flash;
    // Kept from one capture to the next with their buffers.
    BmpWriter& bmpWriter;
    JpegWriter& jpegWriter;
};

// One press of a capture hotkey: grabs the target at the chosen depth, saves it
// under the next file name (or, where another file has taken that name
// meanwhile, under the next one free: no capture replaces a file), runs the
// chosen after-capture options, advances the counter and signals completion
// (the caption flash goes on from the event loop after the capture has
// returned). A target that this desktop cannot capture starts no capture:
// PlatformError with the reason. A target that has no window ends quietly after
// the opening beep. A failing step throws PlatformError once the busy cursor is
// gone. Until the file is saved, a failure leaves the counter and the next name
// as they were; once it is saved, the name is recorded and the counter advanced
// before the options run, whether or not they succeed.
void CaptureAndSave(CaptureTarget target, CaptureHost& host, const CaptureServices& services);

}  // namespace velmora
