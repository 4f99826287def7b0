#pragma once

#include <vector>

#include <X11/Xlib.h>

#include "velmora_process.h"

namespace velmora::compare {

// For each file of a burst, in the order of the presses: the milliseconds from
// the press to the screen the file shows (0 when it shows the screen of the
// press itself) and from the press to the saved file.
struct BurstTimes {
    std::vector<double> pressToScreen;
    std::vector<double> pressToFile;
};

// Presses PrintScreen ten times 0.1 s apart while a small square at the
// bottom right of the screen changes every 20 ms, each colour naming its
// frame; the frame a file shows tells when the screen looked like that file.
// The program must save 24-bit BMP files of the whole screen.
BurstTimes RunBurst(Display* display, VelmoraProcess& velmora);

}  // namespace velmora::compare
