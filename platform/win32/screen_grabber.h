#pragma once

#include <windows.h>

#include "platform/geometry.h"
#include "platform/screen_image.h"

namespace velmora {

// Reads the screen's pixels of an area into a bitmap of its own, kept until
// the next read.
class ScreenGrabber {
public:
    ScreenGrabber() = default;
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // The area as the screen shows it, black where it lies off the virtual
    // screen (a read that reaches past it would come back all black); an empty
    // area gives an empty image. Throws
    // PlatformError when the screen cannot be read.
    ScreenImage Grab(const ScreenRect& area);

private:
    HBITMAP bitmap_ = nullptr;
};

// The virtual screen: every monitor's area together.
ScreenRect VirtualScreen();

}  // namespace velmora
