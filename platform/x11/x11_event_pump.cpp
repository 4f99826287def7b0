#include "platform/x11/x11_event_pump.h"

#include <stdexcept>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

// After the Qt headers: Xlib's macros would clash with Qt's names.
#include "platform/x11/x11_headers.h"

namespace velmora {

struct X11EventPump::Watch {
    // Owned by the application, so that it goes before the event dispatcher does.
    QPointer<QObject> context;
};

X11EventPump::X11EventPump(_XDisplay* display, Listener listener)
    : display_(display), listener_(std::move(listener)), watch_(std::make_unique<Watch>())
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        throw std::logic_error("the X event pump needs the Qt application");
    }
    auto* context = new QObject(application);
    watch_->context = context;

    auto* notifier = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [this] { Drain(); });

    // Any request with a reply may have pulled events into Xlib's queue, where
    // the socket notifier cannot see them; every loop passes here before it sleeps.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread());
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context, [this] {
        XFlush(display_);
        if (XEventsQueued(display_, QueuedAlready) > 0) {
            Drain();
        }
    });
}

X11EventPump::~X11EventPump()
{
    delete watch_->context.data();
}

void X11EventPump::Post(std::function<void()> action)
{
    if (watch_->context) {
        QMetaObject::invokeMethod(watch_->context.data(), std::move(action), Qt::QueuedConnection);
    }
}

void X11EventPump::Drain()
{
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        listener_(event);
    }
}

}  // namespace velmora
