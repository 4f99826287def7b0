#pragma once

#include <functional>

#include <QObject>

#include "app/session_signal_watch.h"

class QEvent;

namespace velmora {

class TfrmMain;

// What the desktop session and the system tell the running program, brought
// to its main window. The session's end, by a termination signal or by the
// session manager (its quit, or any other end of the event loop), ends the
// window with the session and then the event loop; the session manager's
// request to commit stores the settings at once; another start's signal
// brings the window to the front. Made just before the main event loop runs.
class SessionEvents : public QObject {
public:
    // `bringToFront` answers another start's request for the window.
    SessionEvents(TfrmMain& window, std::function<void()> bringToFront);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndWithSession();

    TfrmMain& window_;
    SessionSignalWatch signals_;
};

}  // namespace velmora
