#pragma once

#include <optional>

#include "capture/capture_target.h"
#include "platform/capture_capabilities.h"
#include "platform/geometry.h"
#include "platform/screen_image.h"

namespace velmora {

// What the screen showed of a target when it was captured.
struct Screenshot {
    // In screen coordinates: a window's with its frame and title bar.
    ScreenRect area;
    // What the screen shows there, windows lying over it included, black
    // where it lies off the screen; valid until the next capture.
    ScreenImage pixels;
};

// The desktop's screen, asked for what it shows of a target. A new target is
// a new CaptureTarget value, which each back end captures in a method of its
// own or refuses in its capabilities. A region is chosen on the whole screen,
// which is what a back end captures for it.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // Which targets this desktop lets the program capture, and why not the
    // others; the same for the whole run. The first call needs the Qt
    // application (a back end may ask the session bus).
    virtual CaptureCapabilities Capabilities() = 0;
    // The whole screen's rectangle, without its pixels: what a capture of it
    // will need can be made ready from it. Throws PlatformError.
    virtual ScreenRect ScreenArea() = 0;
    // The target as the screen shows it now; nothing when the target has no
    // window (none is active, none is under the pointer, or it went meanwhile).
    // Throws PlatformError when the screen cannot be read, and with the
    // capability's reason for a target this desktop cannot capture.
    virtual std::optional<Screenshot> Capture(CaptureTarget target) = 0;
};

}  // namespace velmora
