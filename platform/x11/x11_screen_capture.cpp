/*
 * Takes screenshots of the screen, the active window, or the control or window under the mouse.
 * Each kind of capture is first reduced to a rectangle in screen coordinates, and ReadArea then
 * reads that rectangle's pixels off the screen. A target that can't be found gives nullopt, while
 * pixels or colours that can't be read throw PlatformError. The pixels of a result are borrowed,
 * either from the reader's image or from composed_, so they must be used or copied before the next
 * capture.
 */
#include "platform/x11/x11_screen_capture.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_error.h"
#include "platform/x11/x11_pixel_rows.h"
#include "platform/x11/x11_screen_colours.h"

namespace velmora {
namespace {

const char* const kCannotReadScreen = "画面を読み取れません";

}  // namespace

X11ScreenCapture::X11ScreenCapture(X11Connection& connection, bool useSharedMemory, ControlLocator& controls)
    : connection_(connection), controls_(controls), tree_(connection), reader_(connection, useSharedMemory)
{
}

CaptureCapabilities X11ScreenCapture::Capabilities()
{
    return {};
}

ScreenRect X11ScreenCapture::ScreenArea()
{
    const std::optional<ScreenRect> screen = tree_.RectOf(connection_.Root());
    if (!screen) {
        throw PlatformError(kCannotReadScreen);
    }
    return *screen;
}

std::optional<Screenshot> X11ScreenCapture::Capture(CaptureTarget target)
{
    switch (target) {
    case CaptureTarget::FullScreen:
    case CaptureTarget::Region:
        // A region gets the whole screen too; nothing is cropped here.
        return CaptureFullScreen();
    case CaptureTarget::ActiveWindow:
        return CaptureActiveWindow();
    case CaptureTarget::MouseWindow:
        return CaptureMouseWindow();
    }
    return std::nullopt;
}

std::optional<Screenshot> X11ScreenCapture::CaptureFullScreen()
{
    return CaptureWindow(connection_.Root());
}

std::optional<Screenshot> X11ScreenCapture::CaptureActiveWindow()
{
    // When no window is active, kNoWindow goes through and CaptureWindow turns it into nullopt.
    return CaptureWindow(tree_.ActiveWindow());
}

std::optional<Screenshot> X11ScreenCapture::CaptureMouseWindow()
{
    const std::optional<ScreenPoint> pointer = tree_.PointerPosition();
    if (!pointer) {
        return std::nullopt;
    }
    const Window client = tree_.ClientAt(*pointer);
    if (client == kNoWindow) {
        return std::nullopt;
    }
    // A control reported by the application comes first, as it can be smaller than any X window;
    // otherwise the innermost X window under the pointer is taken.
    if (const std::optional<ScreenRect> control = ControlAt(client, *pointer)) {
        return Screenshot{*control, ReadArea(*control)};
    }
    return CaptureWindow(tree_.InnermostAt(client, *pointer));
}

std::optional<ScreenRect> X11ScreenCapture::ControlAt(Window client, ScreenPoint point)
{
    // Each lookup runs only if the one before succeeded, so a value in own means that process and
    // visible have values too.
    const std::optional<uint32_t> process = tree_.ProcessOf(client);
    const std::optional<ScreenRect> visible = process ? tree_.RectOf(client) : std::nullopt;
    const std::optional<ScreenRect> own = visible ? tree_.OuterRect(client) : std::nullopt;
    if (!own) {
        return std::nullopt;
    }
    // Toolkits count a window with or without its frame, and with the shadow
    // it draws itself or without.
    return controls_.ControlAt(*process, point, Union(*visible, *own));
}

std::optional<Screenshot> X11ScreenCapture::CaptureWindow(Window window)
{
    if (window == kNoWindow) {
        return std::nullopt;
    }
    const std::optional<ScreenRect> area = tree_.RectOf(window);
    // The root window is exempt from the Exists test, which applies to the other windows.
    if (!area || (window != connection_.Root() && !tree_.Exists(window))) {
        return std::nullopt;
    }
    return Screenshot{*area, ReadArea(*area)};
}

ScreenImage X11ScreenCapture::EmptyImage() const
{
    ScreenImage image;
    // An indexed screen's pixels are given as their colours, under the usual masks.
    if (HasIndexedColours(connection_)) {
        return image;
    }
    const Visual* visual = DefaultVisual(connection_.Get(), connection_.Screen());
    // The masks tell the reader of the result where each channel lies in a pixel word, as the
    // pixels are passed on unconverted.
    image.redMask = static_cast<uint32_t>(visual->red_mask);
    image.greenMask = static_cast<uint32_t>(visual->green_mask);
    image.blueMask = static_cast<uint32_t>(visual->blue_mask);
    return image;
}

ScreenImage X11ScreenCapture::ReadArea(const ScreenRect& area)
{
    ScreenImage result = EmptyImage();
    if (area.Width() <= 0 || area.Height() <= 0) {
        return result;
    }
    // A window can reach past the edge of the screen, where there are no pixels to read. Only the
    // part on the screen is asked for; Composed leaves the rest at zero.
    const ScreenRect visible = Intersection(area, ScreenArea());
    // Stays null when no part of the area is on the screen, which is not an error: the result is
    // then all zero.
    const XImage* image = nullptr;
    if (visible.Width() > 0) {
        image = reader_.Read(visible);
        if (image == nullptr) {
            throw PlatformError(kCannotReadScreen);
        }
    }
    // Read once a capture, after the pixels, so that both are of one moment.
    const std::optional<std::vector<uint32_t>> colours = ReadScreenColours(connection_);
    if (!colours) {
        throw PlatformError(kCannotReadScreen);
    }
    // The image can be passed on without a copy only if it covers the whole area, already has
    // native 32-bit words and needs no colour lookup.
    if (image != nullptr && visible == area && HasNativeWords(*image) && colours->empty()) {
        result.pixels = reinterpret_cast<const uint8_t*>(image->data);
        result.width = image->width;
        result.height = image->height;
        result.bytesPerLine = image->bytes_per_line;
        return result;
    }
    // Composed starts from a fresh ScreenImage, so the masks have to be carried over afterwards.
    ScreenImage composed = Composed(area, visible, image, *colours);
    composed.redMask = result.redMask;
    composed.greenMask = result.greenMask;
    composed.blueMask = result.blueMask;
    return composed;
}

ScreenImage X11ScreenCapture::Composed(const ScreenRect& area, const ScreenRect& visible, const XImage* image,
                                       std::span<const uint32_t> colours)
{
    const auto width = static_cast<size_t>(area.Width());
    // Sets every word to zero, old contents included, so the parts off the screen don't show an
    // earlier capture. The buffer is a member because the result points into it; the next call
    // overwrites it.
    composed_.assign(width * static_cast<size_t>(area.Height()), 0);
    if (image != nullptr) {
        const auto offsetX = static_cast<size_t>(visible.left - area.left);
        const auto offsetY = static_cast<size_t>(visible.top - area.top);
        for (int32_t row = 0; row < visible.Height(); ++row) {
            // For an area 100 wide starting at -10, the visible part starts at 0 and offsetX is
            // 10. With offsetY 0, row 2 is then written from word 210 on.
            uint32_t* destination = composed_.data() + (offsetY + static_cast<size_t>(row)) * width + offsetX;
            CopyRowAsWords(*image, row, 0, visible.Width(), colours, destination);
        }
    }
    ScreenImage result;
    result.pixels = reinterpret_cast<const uint8_t*>(composed_.data());
    result.width = area.Width();
    result.height = area.Height();
    // In bytes, with no padding between rows: 100 pixels make 400.
    result.bytesPerLine = area.Width() * static_cast<int32_t>(sizeof(uint32_t));
    return result;
}

}  // namespace velmora
