#include "app/session_events.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

#include "app/main_window.h"

namespace velmora {

SessionEvents::SessionEvents(TfrmMain& window, std::function<void()> bringToFront)
    : window_(window), signals_(std::move(bringToFront), [this] { EndWithSession(); })
{
    // The session manager would start the program again at the next login
    // with arguments of its own; the desktop's autostart is the way for that.
    const auto noRestart = [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); };
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this, noRestart](QSessionManager& manager) {
        noRestart(manager);
        window_.StoreSettingsForSession();
    });
    connect(qApp, &QGuiApplication::saveStateRequest, this, noRestart);
    // Whatever else ends the event loop; by then no capture runs.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { window_.EndWithSession([] {}); });
    // The session manager's quit (and any other) would close the window as
    // its close box does, with boxes that nobody at a logout reads.
    qApp->installEventFilter(this);
}

bool SessionEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !window_.Closed()) {
        EndWithSession();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SessionEvents::EndWithSession()
{
    window_.EndWithSession([] { QCoreApplication::exit(0); });
}

}  // namespace velmora
