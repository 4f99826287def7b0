/*
 * Answers screen queries in tests from public fields that the test sets: window handles, cursor
 * position and rectangles. A grab takes its size from the area asked for and checks neither the
 * window nor the screen's bounds. Its image points into one buffer owned by the fake, so it holds
 * only until the next grab or the fake's destruction.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/screen_grabber.h"

namespace velmora::fakes {

// A screen of one colour with windows at given rectangles; records the grabs
// and the flashes with their times.
class FakeScreenGrabber : public ScreenGrabber {
public:
    FakeScreenGrabber()
    {
        // The desktop is an ordinary entry, so a test can resize or erase it.
        windows[desktop] = ScreenRect{0, 0, 640, 480};
    }

    WindowHandle GetDesktopWindow() override { return desktop; }
    WindowHandle GetForegroundWindow() override { return foreground; }
    std::optional<ScreenPoint> GetCursorPos() override { return cursor; }
    WindowHandle WindowFromPoint(ScreenPoint) override { return underCursor; }

    std::optional<ScreenRect> GetWindowRect(WindowHandle window) override
    {
        const auto found = windows.find(window);
        // A handle without an entry gives no rectangle.
        return found == windows.end() ? std::nullopt : std::optional<ScreenRect>(found->second);
    }

    std::optional<ScreenImage> GrabScreenArea(WindowHandle, const ScreenRect& area) override
    {
        grabs.push_back(area);
        // Runs before the buffer is filled, so a colour set here already shows in this grab.
        if (onGrab) {
            onGrab();
        }
        // A negative int cast to size_t would become huge, so -5 is clamped to 0 first.
        const size_t width = static_cast<size_t>(std::max(area.Width(), 0));
        const size_t height = static_cast<size_t>(std::max(area.Height(), 0));
        pixels_.assign(width * height, colour);
        ScreenImage image;
        image.pixels = reinterpret_cast<const uint8_t*>(pixels_.data());
        image.width = static_cast<int32_t>(width);
        image.height = static_cast<int32_t>(height);
        // Rows are packed without padding: 640 pixels take 2560 bytes.
        image.bytesPerLine = static_cast<int32_t>(width * sizeof(uint32_t));
        return image;
    }

    void FlashWindow(WindowHandle window, bool invert) override
    {
        flashes.push_back({window, invert, std::chrono::steady_clock::now()});
    }

    struct Flash {
        WindowHandle window;
        bool invert;
        std::chrono::steady_clock::time_point when;
    };

    WindowHandle desktop = static_cast<WindowHandle>(1);
    WindowHandle foreground = WindowHandle::None;
    WindowHandle underCursor = WindowHandle::None;
    std::optional<ScreenPoint> cursor;
    std::map<WindowHandle, ScreenRect> windows;
    uint32_t colour = 0x00FFFFFF;
    std::vector<ScreenRect> grabs;
    // Runs at each grab, while the capture is under way.
    std::function<void()> onGrab;
    std::vector<Flash> flashes;

private:
    std::vector<uint32_t> pixels_;
};

}  // namespace velmora::fakes
