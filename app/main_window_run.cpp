#include "app/main_window_run.h"

#include <exception>
#include <memory>

#include <QApplication>

#include "app/main_window.h"
#include "app/session_events.h"
#include "platform/message_boxes.h"

namespace velmora {

int RunMainWindow(const AppServices& services, Platform& platform,
                  const std::function<void(std::function<void()>)>& onActivation)
{
    std::unique_ptr<TfrmMain> frmMain;
    try {
        frmMain = std::make_unique<TfrmMain>(services);
    } catch (const std::exception& error) {
        // Without its hotkeys the program has no work to do.
        ShowError(services.messageBoxes, UserMessageOf(error));
        return 1;
    }
    // A screen that cannot be read at all is said once at start; each capture
    // says it again and saves nothing. What else cannot be captured the labels say.
    if (const CaptureCapabilities capabilities = platform.Screen().Capabilities();
        !capabilities.CanCapture(CaptureTarget::FullScreen)) {
        ShowError(services.messageBoxes, capabilities.ReasonFor(CaptureTarget::FullScreen));
    }
    const auto bringToFront = [&] { frmMain->BringToFront(); };
    onActivation(bringToFront);
    // Only now: the session's end must find the main event loop running to end it.
    const SessionEvents sessionEvents(*frmMain, bringToFront);
    frmMain->show();
    platform.MainWindowShown();
    return QApplication::exec();
}

}  // namespace velmora
