/*
 * Copies a rectangle of the Windows virtual screen into a bitmap whose memory can be read
 * directly. The returned image points into bitmap_, so its pixels last until the next Grab, even
 * an empty one, or until the grabber is destroyed. Parts of the area off the screen are black.
 */
#include "platform/win32/screen_grabber.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/platform_error.h"

namespace velmora {

namespace {

const char kCannotRead[] = "画面を読み取れません";

// A DC from GetDC goes back through ReleaseDC, while one from CreateCompatibleDC is deleted; the
// two guards keep this apart, also when Grab throws.
struct ScreenDc {
    HDC dc = ::GetDC(nullptr);
    ~ScreenDc() { ::ReleaseDC(nullptr, dc); }
};

struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC compatible) : dc(::CreateCompatibleDC(compatible)) {}
    ~MemoryDc() { ::DeleteDC(dc); }
};

}  // namespace

ScreenRect VirtualScreen()
{
    // Negative where a monitor stands left of the primary one: left -1920 with a width of 3840
    // gives right 1920.
    const int32_t left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int32_t top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

ScreenGrabber::~ScreenGrabber()
{
    if (bitmap_ != nullptr) {
        ::DeleteObject(bitmap_);
    }
}

ScreenImage ScreenGrabber::Grab(const ScreenRect& area)
{
    if (bitmap_ != nullptr) {
        ::DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
    if (area.Width() <= 0 || area.Height() <= 0) {
        return {};
    }
    const ScreenDc screen;
    const MemoryDc memory(screen.dc);
    if (screen.dc == nullptr || memory.dc == nullptr) {
        throw PlatformError(kCannotRead);
    }
    // Top row first, 32 bits a pixel: blue, green, red, unused in memory.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.Width();
    info.bmiHeader.biHeight = -area.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr || bits == nullptr) {
        throw PlatformError(kCannotRead);
    }
    // Rows of 32-bit pixels already end on the four-byte boundary a DIB needs, so there is no
    // padding.
    const size_t bytesPerLine = static_cast<size_t>(area.Width()) * 4;
    std::memset(bits, 0, bytesPerLine * static_cast<size_t>(area.Height()));
    const ScreenRect screenArea = VirtualScreen();
    const ScreenRect shown{std::max(area.left, screenArea.left), std::max(area.top, screenArea.top),
                           std::min(area.right, screenArea.right), std::min(area.bottom, screenArea.bottom)};
    if (shown.Width() > 0 && shown.Height() > 0) {
        // The bitmap is deselected afterwards because DeleteObject fails on one still selected
        // into a DC. GdiFlush completes batched drawing before the bits are read directly, and the
        // result is checked only after both.
        const HGDIOBJ previous = ::SelectObject(memory.dc, bitmap_);
        const BOOL copied = ::BitBlt(memory.dc, shown.left - area.left, shown.top - area.top, shown.Width(),
                                     shown.Height(), screen.dc, shown.left, shown.top, SRCCOPY | CAPTUREBLT);
        ::SelectObject(memory.dc, previous);
        ::GdiFlush();
        if (!copied) {
            throw PlatformError(kCannotRead);
        }
    }
    return {.pixels = static_cast<const uint8_t*>(bits),
            .width = area.Width(),
            .height = area.Height(),
            .bytesPerLine = static_cast<int32_t>(bytesPerLine)};
}

}  // namespace velmora
