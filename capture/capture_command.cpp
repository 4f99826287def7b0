/*
 * Runs a capture in two calls: CaptureAndSave grabs the target and writes the file, and
 * RunAfterCaptureOptions then works from the SavedCapture that came out of it. Grab gets the
 * pixels, and Save picks the way to write them, straight from the screen's rows or through a
 * CaptureBitmap. Exceptions from these steps end in the two entry points, which turn them into
 * message text. The busy cursor covers the grabbing and the saving, but not the time in which the
 * user selects a region.
 */
#include "capture/capture_command.h"

#include <exception>
#include <new>
#include <utility>

#include <QApplication>

#include "capture/clipboard_image.h"
#include "capture/colour_reduction.h"
#include "capture/file_stream.h"
#include "capture/region_geometry.h"
#include "platform/message_boxes.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

// The application-wide busy cursor, for as long as the object lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Ending one BusyCursor also takes off the cursor of another still alive, so their scopes must
    // follow one another and not nest.
    ~BusyCursor()
    {
        // The normal cursor, however many busy cursors were set before.
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A 24-bit JPEG that nothing else needs as a bitmap is encoded from the
// screen's rows as they lie, saving a full-frame copy.
bool SavesScreenAsJpeg(const CaptureOptions& options, const ScreenImage& pixels)
{
    // At 16, 8 or 4 bits the capture goes through a CaptureBitmap instead, which reduces the
    // colours before they are encoded.
    return options.format == FileFormat::Jpeg && options.depth == ColourDepth::Bits24
        && !options.after.copyToClipboard && EncodesScreenDirectly(pixels);
}

// A BMP or PNG that nothing else needs as a bitmap is written from the
// screen's rows when they cover the whole area (no white margin to add).
bool SavesScreenRows(const CaptureOptions& options, const Screenshot& shot)
{
    // An 800 x 600 area with only 780 x 600 pixels fails this test, and Save then copies the
    // pixels into a white bitmap of the full area.
    return !options.after.copyToClipboard && shot.pixels.pixels != nullptr && shot.pixels.width == shot.area.Width()
        && shot.pixels.height == shot.area.Height();
}

}  // namespace

// The copied struct holds references, so the services themselves must outlive the command; only
// showLateFailure is copied.
CaptureCommand::CaptureCommand(const CaptureServices& services)
    : services_(services), notifier_(services.notifications, services.opener, services.showLateFailure)
{
}

void CaptureCommand::MakeFirstCaptureReady()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // Each lookup is a function-local static, built by the first call and found ready by later
    // ones.
    static_cast<void>(HalftoneLookup());
    static_cast<void>(SixteenColourLookup());
    try {
        if (services_.screen.Capabilities().CanCapture(CaptureTarget::FullScreen)) {
            const ScreenRect area = services_.screen.ScreenArea();
            jpegWriter_.Prepare(area.Width(), area.Height());
        }
    } catch (const PlatformError&) {
    } catch (const std::bad_alloc&) {
    }
}

CaptureResult CaptureCommand::CaptureAndSave(const CaptureOptions& options)
{
    CaptureResult result;
    if (std::string reason = services_.screen.Capabilities().ReasonFor(options.target); !reason.empty()) {
        result.failure = std::move(reason);
        return result;
    }
    services_.sound.Bell();
    try {
        // An empty shot is no failure: either Grab has marked the result as cancelled or there was
        // nothing to capture, and the result goes back as it stands.
        const std::optional<Screenshot> shot = Grab(options.target, result);
        if (!shot) {
            return result;
        }
        // Set only after Grab has returned, since the end of Grab's own busy cursor would have
        // taken this one off.
        const BusyCursor busy;
        result.area = shot->area;

        // The name shown, or where something has taken it meanwhile the next free one.
        const NextFile& next = options.file;
        int32_t number = next.number;
        // The first call offers the number shown, each later call the next free one after the last
        // offered: with 7 taken and 8 in use, it goes on to 9. An empty answer means that no
        // number is left.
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
        std::optional<CaptureBitmap> bitmap;
        std::string path = Save(*shot, options, file, bitmap);
        if (!options.after.copyToClipboard) {
            // Save may have needed a bitmap just for writing. At 3840 x 2160 and 24 bits it holds
            // about 25 MB, which the result should not carry along.
            bitmap.reset();
        }
        // The number is read only after Save has returned, because the name callback changes it
        // through its reference.
        result.saved = SavedCapture{std::move(path), next.names.Name(number), number, std::move(bitmap)};
    } catch (const std::exception& error) {
        result.failure = UserMessageOf(error);
    }
    return result;
}

std::optional<Screenshot> CaptureCommand::Grab(CaptureTarget target, CaptureResult& result)
{
    if (target != CaptureTarget::Region) {
        const BusyCursor busy;
        return services_.screen.Capture(target);
    }
    std::optional<Screenshot> whole;
    {
        // This scope ends before the selection starts, so that the user drags with the normal
        // cursor.
        const BusyCursor busy;
        whole = services_.screen.Capture(CaptureTarget::FullScreen);
    }
    if (!whole) {
        return std::nullopt;
    }
    const std::optional<ScreenRect> chosen = services_.region.Select(*whole);
    if (!chosen) {
        result.cancelled = true;
        return std::nullopt;
    }
    return CropOf(*whole, *chosen);
}

std::string CaptureCommand::Save(const Screenshot& shot, const CaptureOptions& options, FileStream& file,
                                 std::optional<CaptureBitmap>& bitmap)
{
    if (SavesScreenAsJpeg(options, shot.pixels)) {
        return jpegWriter_.Save(shot.pixels, file);
    }
    if (options.format == FileFormat::Bmp && SavesScreenRows(options, shot)) {
        return bmpWriter_.Write(file, shot.pixels, options.depth);
    }
    if (options.format == FileFormat::Png && SavesScreenRows(options, shot)) {
        return pngWriter_.Write(file, shot.pixels, options.depth);
    }
    // The depth goes first, so that the store is made just once, by SetHeight. It starts white,
    // and whatever the screen's pixels do not cover stays white.
    bitmap.emplace();
    bitmap->SetPixelFormat(options.depth);
    bitmap->SetWidth(shot.area.Width());
    bitmap->SetHeight(shot.area.Height());
    bitmap->CopyFromScreen(shot.pixels);
    switch (options.format) {
    case FileFormat::Jpeg:
        return jpegWriter_.Save(*bitmap, file);
    case FileFormat::Png:
        return pngWriter_.Write(file, *bitmap);
    case FileFormat::Bmp:
        break;
    }
    return WriteBmpFile(file, *bitmap);
}

std::string CaptureCommand::RunAfterCaptureOptions(const SavedCapture& saved, const AfterCaptureOptions& after)
{
    try {
        const BusyCursor busy;
        if (after.copyToClipboard) {
            // The bitmap is there only if CaptureAndSave ran with copyToClipboard set too; without
            // it value() throws, and the message is returned like that of any failing option.
            CopyToClipboard(saved.bitmap.value(), services_.clipboard);
        }
        if (after.preview) {
            services_.preview.LoadFromFile(saved.path);
        }
        if (after.open) {
            services_.opener.Open(saved.path);
        }
        if (after.notify) {
            notifier_.Notify(saved);
        }
    } catch (const std::exception& error) {
        return UserMessageOf(error);
    }
    // Reached only when no option threw, with the busy cursor already off.
    services_.sound.Bell();
    services_.flash.FlashNotify(3, 0.25f);
    return {};
}

}  // namespace velmora
