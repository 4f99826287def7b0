#include "capture/capture_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "capture/bmp_file.h"
#include "capture/capture_bitmap.h"
#include "capture/clipboard_image.h"
#include "capture/file_stream.h"
#include "capture/jpeg_file.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

constexpr int32_t kJpgFormatIndex = 1;

class BusyCursor {
public:
    explicit BusyCursor(CaptureHost& host) : host_(host) { host_.SetBusyCursor(true); }
    ~BusyCursor() { host_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    CaptureHost& host_;
};

std::string SizeText(const ScreenRect& area)
{
    return std::to_string(std::max(area.Width(), 0)) + "\u00D7" + std::to_string(std::max(area.Height(), 0));
}

// A 24-bit JPEG that nothing else needs as a bitmap is encoded from the
// screen's rows as they lie, saving a full-frame copy.
bool SavesScreenAsJpeg(CaptureHost& host, ColourDepth depth, const ScreenImage& pixels, bool copyClip)
{
    return host.FileFormatIndex() == kJpgFormatIndex && depth == ColourDepth::Bits24 && !copyClip
        && EncodesScreenDirectly(pixels);
}

// A BMP that nothing else needs as a bitmap is written from the screen's rows,
// a few at a time, when they cover the whole area (no white margin to add).
bool SavesScreenAsBmp(CaptureHost& host, const ScreenRect& area, const ScreenImage& pixels, bool copyClip)
{
    return host.FileFormatIndex() != kJpgFormatIndex && !copyClip && pixels.pixels != nullptr
        && pixels.width == area.Width() && pixels.height == area.Height();
}

}  // namespace

void CaptureAndSave(CaptureTarget target, CaptureHost& host, const CaptureServices& services)
{
    if (const std::string reason = services.screen.Capabilities().ReasonFor(target); !reason.empty()) {
        throw PlatformError(reason);
    }
    services.sound.Bell();
    const BusyCursor busy(host);

    const std::optional<Screenshot> shot = services.screen.Capture(target);
    if (!shot) {
        return;
    }
    const auto& [area, pixels] = *shot;
    const ColourDepth depth = host.CheckedColourDepth();
    host.SetSizeText(SizeText(area));

    // The name shown, or where something has taken it meanwhile the next free one.
    const NextFile next = host.NextSaveFile();
    int32_t number = next.number;
    FileStream file([&, first = true]() mutable -> std::optional<std::string> {
        if (!std::exchange(first, false)) {
            const std::optional<int32_t> free = next.names.FirstFreeAfter(number);
            if (!free) {
                return std::nullopt;
            }
            number = *free;
        }
        return next.names.Path(number);
    });
    const bool copyClip = host.CopyClipChecked();
    std::optional<CaptureBitmap> bitmap;
    std::string path;
    if (SavesScreenAsJpeg(host, depth, pixels, copyClip)) {
        path = services.jpegWriter.Save(pixels, file);
    } else if (SavesScreenAsBmp(host, area, pixels, copyClip)) {
        path = services.bmpWriter.Write(file, pixels, depth);
    } else {
        bitmap.emplace();
        bitmap->SetPixelFormat(depth);
        bitmap->SetWidth(area.Width());
        bitmap->SetHeight(area.Height());
        bitmap->CopyFromScreen(pixels);
        path = host.FileFormatIndex() == kJpgFormatIndex ? services.jpegWriter.Save(*bitmap, file)
                                                         : WriteBmpFile(file, *bitmap);
    }
    // The file is saved: from here on its name counts as used.
    host.SetLastSaveFileText(next.names.Name(number));
    host.AdvanceNextFileNumber(number);
    host.CaptureSaved();
    if (copyClip) {
        CopyToClipboard(*bitmap, services.clipboard);
    }
    if (host.AfterPreviewChecked()) {
        host.LoadPreview(path);
    }
    if (host.AfterOpenChecked()) {
        host.OpenWithAssociatedApplication(path);
    }
    services.sound.Bell();
    services.flash.FlashNotify(3, 0.25f);
}

}  // namespace velmora
