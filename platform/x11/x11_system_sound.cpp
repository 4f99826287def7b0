/*
 * Rings the bell through the event loop when a Qt application exists, and directly when there is
 * none to run a loop.
 */
#include "platform/x11/x11_system_sound.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

// After the Qt headers: Xlib's macros would clash with Qt's names.
#include "platform/x11/x11_connection.h"

namespace velmora {
namespace {

// XBell takes a percentage relative to the keyboard's base volume; 0 is the base volume itself.
constexpr int kDefaultBellVolume = 0;

}  // namespace

X11SystemSound::X11SystemSound(X11Connection& connection)
    : connection_(connection), queue_(std::make_unique<QObject>())
{
}

X11SystemSound::~X11SystemSound() = default;

void X11SystemSound::Bell()
{
    if (QCoreApplication::instance() == nullptr) {
        Play();
        return;
    }
    QMetaObject::invokeMethod(queue_.get(), [this] { Play(); }, Qt::QueuedConnection);
}

void X11SystemSound::Play()
{
    if (bell_.Play()) {
        return;
    }
    XBell(connection_.Get(), kDefaultBellVolume);
    XFlush(connection_.Get());
}

}  // namespace velmora
