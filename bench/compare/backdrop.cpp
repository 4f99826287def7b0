/*
 * Computes a synthetic picture from formulas of the pixel position plus seeded noise, and delivers
 * it either to the X root window or to a PPM file. Both routes draw through the same generator, so
 * one size gives the same pixels on either. The root window gets it by way of a client-side image
 * copied into a server-side pixmap, while the file writer collects the pixels in memory first.
 * That writer accepts other pixel sources too, and stores pixels purely in the order they arrive.
 */
#include "backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include <X11/Xutil.h>

namespace velmora::compare {
namespace {

// The clamp has to come before the cast: a negative double has no defined unsigned conversion, and
// a value above 255 would spill into the neighbouring channel.
uint32_t Channel(double value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
}

// Broad colour washes, a few hard-edged shapes and per-pixel grain.
uint32_t PhotoPixel(int x, int y, int width, int height, double grain)
{
    // Positions are fractions from 0 to just under 1, so the shapes scale with the picture.
    const double u = static_cast<double>(x) / width;
    const double v = static_cast<double>(y) / height;
    double red = 120 + 90 * std::sin(5.1 * u + 1.3 * std::cos(3.7 * v)) + 30 * std::sin(41 * u * v);
    double green = 110 + 80 * std::sin(4.3 * v + 2.1 * std::sin(2.9 * u)) + 25 * std::cos(37 * (u - v));
    double blue = 130 + 100 * std::cos(3.3 * (u + v) + std::sin(9 * u));
    const double dx = u - 0.62;
    const double dy = v - 0.41;
    // The radius is 0.2 in fractions, so at 1920x1080 the disc is an ellipse reaching 384 pixels
    // sideways and 216 up and down.
    if (dx * dx + dy * dy < 0.04) {  // a bright disc
        red = 0.6 * red + 100;
        green = 0.6 * green + 90;
        blue *= 0.5;
    }
    // A row crosses seven stripe periods; at 1920 wide each is about 274 pixels, of which 8%,
    // about 22, are dark.
    if (std::fmod(u * 7 + v * 3, 1.0) < 0.08) {  // dark stripes
        red *= 0.4;
        green *= 0.4;
        blue *= 0.5;
    }
    return Channel(red + grain) << 16 | Channel(green + grain) << 8 | Channel(blue + grain);
}

// Calls `put(x, y, pixel)` for each pixel of the picture at the size, row by row.
template <class Put>
void DrawPhoto(int width, int height, Put&& put)
{
    // The fixed seed and one draw per pixel in row order make the grain repeat from run to run.
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            put(x, y, PhotoPixel(x, y, width, height, grain(random)));
        }
    }
}

}  // namespace

void ShowPhotoBackdrop(Display* display)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));

    // With 0 as the line length Xlib works it out from the width and the 32-bit padding, and the
    // allocation below relies on that result.
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), depth, ZPixmap, 0, nullptr,
        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    // Allocated with malloc because XDestroyImage releases the data along with the image.
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
    DrawPhoto(width, height, [&](int x, int y, uint32_t pixel) { XPutPixel(image, x, y, pixel); });
    const Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height), depth);
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    // Setting a background does not repaint the window; clearing it does.
    XClearWindow(display, root);
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
}

void WritePpm(const std::filesystem::path& path, int width, int height, const PixelSource& draw)
{
    std::vector<char> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    draw([&](int, int, uint32_t pixel) {
        // Each cast keeps the low eight bits, so 0x123456 becomes the bytes 0x12, 0x34, 0x56.
        rgb.insert(rgb.end(), {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)});
    });
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << " " << height << "\n255\n";
    file.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WritePhotoPpm(const std::filesystem::path& path, int width, int height)
{
    WritePpm(path, width, height, [&](const auto& put) { DrawPhoto(width, height, put); });
}

}  // namespace velmora::compare
