#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "capture/capture_bitmap.h"
#include "platform/geometry.h"

namespace velmora {

// A capture's file, once saved.
struct SavedCapture {
    std::string path;
    // The bare name, as the last-name field shows it.
    std::string name;
    // The number the name took: the one shown, or the next free one where
    // another file had taken that meanwhile.
    int32_t number = 0;
    // The capture at its depth where its clipboard copy is asked for; none otherwise.
    std::optional<CaptureBitmap> bitmap;
};

// What a capture came to, up to its saved file.
struct CaptureResult {
    // The area captured, also where the save then failed; none where no
    // window was found to capture, or where the capture did not start.
    std::optional<ScreenRect> area;
    std::optional<SavedCapture> saved;
    // The user cancelled the region's selection: nothing saved, nothing failed.
    bool cancelled = false;
    // Why the capture stopped, as the error display shows it; empty when nothing failed.
    std::string failure;
};

}  // namespace velmora
