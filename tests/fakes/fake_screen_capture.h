#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/screen_capture.h"

namespace velmora::fakes {

// A screen of one colour (or of a painter's colours) whose targets lie at given rectangles (a target
// without one has no window); records the targets asked for and the areas captured.
class FakeScreenCapture : public ScreenCapture {
public:
    FakeScreenCapture() { areas[CaptureTarget::FullScreen] = ScreenRect{0, 0, 640, 480}; }

    CaptureCapabilities Capabilities() override { return capabilities; }
    ScreenRect ScreenArea() override { return areas.at(CaptureTarget::FullScreen); }

    std::optional<Screenshot> Capture(CaptureTarget target) override
    {
        requested.push_back(target);
        const auto found = areas.find(target);
        if (found == areas.end()) {
            return std::nullopt;
        }
        const ScreenRect& area = found->second;
        captures.push_back(area);
        if (onCapture) {
            onCapture();
        }
        const size_t width = static_cast<size_t>(std::max(area.Width(), 0));
        const size_t height = static_cast<size_t>(std::max(area.Height(), 0));
        pixels_.assign(width * height, colour);
        if (painter) {
            for (size_t y = 0; y < height; ++y) {
                for (size_t x = 0; x < width; ++x) {
                    pixels_[y * width + x] = painter(area.left + static_cast<int32_t>(x), area.top + static_cast<int32_t>(y));
                }
            }
        }
        ScreenImage image;
        image.pixels = reinterpret_cast<const uint8_t*>(pixels_.data());
        image.width = static_cast<int32_t>(width);
        image.height = static_cast<int32_t>(height);
        image.bytesPerLine = static_cast<int32_t>(width * sizeof(uint32_t));
        return Screenshot{area, image};
    }

    std::map<CaptureTarget, ScreenRect> areas;
    CaptureCapabilities capabilities;
    uint32_t colour = 0x00FFFFFF;
    // The colour (0xRRGGBB) of each point of the screen, in place of `colour`.
    std::function<uint32_t(int32_t x, int32_t y)> painter;
    std::vector<CaptureTarget> requested;
    std::vector<ScreenRect> captures;
    // Runs at each capture, while it is under way.
    std::function<void()> onCapture;

private:
    std::vector<uint32_t> pixels_;
};

}  // namespace velmora::fakes
