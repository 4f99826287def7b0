#pragma once

#include <optional>
#include <string>

#include "capture/bmp_file.h"
#include "capture/capture_notifier.h"
#include "capture/capture_options.h"
#include "capture/capture_result.h"
#include "capture/flash_notification.h"
#include "capture/jpeg_file.h"
#include "capture/png_file.h"
#include "capture/preview_display.h"
#include "capture/region_selection.h"
#include "launch/file_opener.h"
#include "platform/clipboard.h"
#include "platform/desktop_notifications.h"
#include "platform/screen_capture.h"
#include "platform/system_sound.h"

namespace velmora {

struct CaptureServices {
    ScreenCapture& screen;
    SystemSound& sound;
    Clipboard& clipboard;
    FlashNotification& flash;
    // imgPreview, which shows the saved file.
    PreviewDisplay& preview;
    // Opens the saved file in its application; reports its own failures.
    FileOpener& opener;
    // The desktop's notifications, for the notification after a capture.
    DesktopNotifications& notifications;
    // Shows the message of a failure that comes once the capture has
    // returned: the notification's, when its server answers.
    CaptureNotifier::FailureDisplay showLateFailure;
    // The rectangle a region capture cuts from the whole screen.
    RegionSelection& region;
};

// Turns a press of a capture hotkey into a saved file and its after-capture
// options. It keeps its file writers (BMP, JPEG, PNG), with their buffers, from one capture
// to the next.
class CaptureCommand {
public:
    explicit CaptureCommand(const CaptureServices& services);

    // What the first capture would otherwise wait for: the busy cursor's
    // pictures, which the toolkit reads from the cursor theme when the cursor
    // is first shown; the 8- and 4-bit colour lookups, milliseconds to build;
    // the JPEG output for a capture of the whole screen. Only a head start:
    // what cannot be had now is met, and reported, by the capture that needs it.
    void MakeFirstCaptureReady();

    // A capture up to its saved file. A target that this desktop cannot
    // capture starts nothing: the failure is the reason. Otherwise the
    // opening beep, then, under the busy cursor, the target grabbed; a target
    // that has no window ends there, quietly. A region is cut from the whole
    // screen as grabbed at the press, where the user drags it; a selection
    // the user cancels ends there too, marked as cancelled. The area is saved at the depth
    // under the next file name or, where another file has taken that name
    // meanwhile, under the next one free: no capture replaces a file. A
    // failing step stops the capture with its message, the busy cursor gone
    // by the time it returns.
    CaptureResult CaptureAndSave(const CaptureOptions& options);

    // Once the saved file's name counts as used: the after-capture options in
    // their order (the clipboard copy, the preview, the open, the desktop
    // notification), then the closing beep and the caption flash, which goes
    // on from the event loop. The message of a failing option, which stops the
    // rest; empty when all ran. The notification is only handed over, so
    // that the next press is captured at once however long the server takes:
    // where no server shows it, showLateFailure tells so, the first time
    // only; later ones are left out quietly.
    std::string RunAfterCaptureOptions(const SavedCapture& saved, const AfterCaptureOptions& after);

private:
    // The target as the screen showed it at the press; a region as the user chose it.
    std::optional<Screenshot> Grab(CaptureTarget target, CaptureResult& result);
    // Saves the pixels in the file the way that copies them least: through
    // a bitmap, which it leaves in `bitmap`, only where the clipboard needs
    // one or the screen's rows cannot be written as they lie.
    std::string Save(const Screenshot& shot, const CaptureOptions& options, FileStream& file,
                     std::optional<CaptureBitmap>& bitmap);

    CaptureServices services_;
    BmpWriter bmpWriter_;
    JpegWriter jpegWriter_;
    PngWriter pngWriter_;
    CaptureNotifier notifier_;
};

}  // namespace velmora
