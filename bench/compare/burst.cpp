/*
 * Measures how closely a series of captures follows a changing screen. A square is painted in a
 * colour equal to its frame number, and the colour read back from each saved file leads through a
 * map to the time that frame was drawn. One loop on one thread interleaves painting, pressing and
 * collecting files, and the files are opened only after it ends, so decoding does not delay the
 * schedule. Files and presses are paired by position, which needs the files to arrive in press
 * order.
 */
#include "burst.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmora::compare {
namespace {

using Clock = VelmoraProcess::Clock;
using namespace std::chrono_literals;

constexpr int kPresses = 10;
constexpr auto kPressInterval = 100ms;
constexpr auto kFrameInterval = 20ms;
constexpr int kSquare = 64;

uint32_t Little32(const std::array<unsigned char, 26>& header, size_t at)
{
    return static_cast<uint32_t>(header[at]) | static_cast<uint32_t>(header[at + 1]) << 8 |
        static_cast<uint32_t>(header[at + 2]) << 16 | static_cast<uint32_t>(header[at + 3]) << 24;
}

// The pixel of a bottom-up 24-bit BMP file, as 0xRRGGBB.
uint32_t BmpPixel(const std::filesystem::path& path, int x, int y)
{
    std::ifstream file(path, std::ios::binary);
    // 26 bytes reach just past the height field, which occupies bytes 22 to 25.
    std::array<unsigned char, 26> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) || header[0] != 'B' || header[1] != 'M') {
        throw std::runtime_error("not a BMP file: " + path.string());
    }
    const uint32_t offset = Little32(header, 10);
    const auto width = static_cast<int32_t>(Little32(header, 18));
    const auto height = static_cast<int32_t>(Little32(header, 22));
    // BMP rows are padded to a multiple of four bytes: 1366 pixels take 4098 bytes, stored as
    // 4100.
    const int32_t stride = (width * 3 + 3) / 4 * 4;
    // The bottom row comes first in the file, so row y lies height - 1 - y rows into the pixel
    // data.
    file.seekg(static_cast<std::streamoff>(offset) + static_cast<std::streamoff>(height - 1 - y) * stride + x * 3);
    std::array<unsigned char, 3> bgr{};
    if (!file.read(reinterpret_cast<char*>(bgr.data()), bgr.size())) {
        throw std::runtime_error("short BMP file: " + path.string());
    }
    return static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

BurstTimes RunBurst(Display* display, VelmoraProcess& velmora)
{
    const int screen = DefaultScreen(display);
    const int left = DisplayWidth(display, screen) - kSquare - 16;
    const int top = DisplayHeight(display, screen) - kSquare - 16;
    XSetWindowAttributes attributes{};
    // Keeps the window manager from moving or framing the square, whose centre is later sampled at
    // these same coordinates.
    attributes.override_redirect = True;
    const Window square = XCreateWindow(display, RootWindow(display, screen), left, top, kSquare, kSquare, 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, square);
    const GC gc = XCreateGC(display, square, 0, nullptr);
    XSync(display, False);
    std::this_thread::sleep_for(100ms);

    // Frame n (from 1) is painted in the colour n; drawn[n] is when the server had it.
    std::map<uint32_t, Clock::time_point> drawn;
    uint32_t frame = 0;
    const auto paint = [&] {
        ++frame;
        XSetForeground(display, gc, frame);
        XFillRectangle(display, square, gc, 0, 0, kSquare, kSquare);
        // The round trip makes sure the server has handled the fill before the time is taken.
        XSync(display, False);
        drawn[frame] = Clock::now();
    };
    // Painted before the first press, so that even the earliest capture finds a numbered colour.
    paint();

    const Clock::time_point start = Clock::now();
    std::vector<Clock::time_point> presses;
    std::vector<std::pair<std::string, Clock::time_point>> files;
    Clock::time_point nextFrame = start + kFrameInterval;
    Clock::time_point nextPress = start + kPressInterval;
    // Ends the loop if a file never comes; the count check after it then throws.
    const Clock::time_point deadline = start + 60s;
    while (files.size() < static_cast<size_t>(kPresses) && Clock::now() < deadline) {
        const Clock::time_point next = presses.size() < static_cast<size_t>(kPresses) ? std::min(nextFrame, nextPress) : nextFrame;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        // An overdue step gives a negative wait, raised to 0 so that this only polls. The cast
        // drops fractions of a millisecond, which the sleep below makes up.
        if (const auto file = velmora.NextClosedFile(std::max(wait, 0ms))) {
            files.push_back(*file);
            continue;
        }
        std::this_thread::sleep_until(next);
        // Press and frame fall due together every 100 ms; the press goes first, before the square
        // changes.
        if (presses.size() < static_cast<size_t>(kPresses) && Clock::now() >= nextPress) {
            presses.push_back(velmora.Press(display));
            // Steps from the planned time, not from now, so one late press does not shift the
            // rest.
            nextPress += kPressInterval;
        }
        if (Clock::now() >= nextFrame) {
            paint();
            nextFrame += kFrameInterval;
        }
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, square);
    XSync(display, False);
    if (files.size() != presses.size()) {
        throw std::runtime_error("a burst press brought no file");
    }

    BurstTimes times;
    std::vector<uint32_t> shownFrames;
    for (const auto& file : files) {
        shownFrames.push_back(BmpPixel(velmora.SaveFolder() / file.first, left + kSquare / 2, top + kSquare / 2));
    }
    velmora.WaitUntilIdle(display);
    for (size_t i = 0; i < files.size(); ++i) {
        // The match must be exact, so the files have to keep colours unaltered.
        const auto shown = drawn.find(shownFrames[i]);
        if (shown == drawn.end()) {
            throw std::runtime_error("a burst file shows no frame of the burst");
        }
        // A frame stays on screen until the next one, so a file may show one drawn before its
        // press: drawn at 80 ms and pressed at 100 ms gives -20, reported as 0. Drawn at 140 ms it
        // gives 40.
        times.pressToScreen.push_back(std::max(0.0, Milliseconds(shown->second - presses[i])));
        times.pressToFile.push_back(Milliseconds(files[i].second - presses[i]));
    }
    return times;
}

}  // namespace velmora::compare
