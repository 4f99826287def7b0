#pragma once

#include <cstdint>
#include <vector>

#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora::bench {

constexpr int32_t kFrameWidth = 1920;
constexpr int32_t kFrameHeight = 1080;

// A full-HD screen as a photo would fill it: smooth colour gradients with fine
// grain on top, so that neighbouring pixels rarely share a colour and an
// encoder finds little to drop. Made once.
const std::vector<uint32_t>& PhotoLikeFrame();
ScreenImage PhotoLikeImage();

// The depth a benchmark's argument names in bits per pixel.
ColourDepth DepthOf(int64_t bits);

}  // namespace velmora::bench
