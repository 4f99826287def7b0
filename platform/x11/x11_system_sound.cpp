#include "platform/x11/x11_system_sound.h"

#include <canberra.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

// After the Qt headers: Xlib's macros would clash with Qt's names.
#include "platform/x11/x11_connection.h"

namespace velmora {
namespace {

constexpr int kDefaultBellVolume = 0;

}  // namespace

X11SystemSound::X11SystemSound(X11Connection& connection)
    : connection_(connection), queue_(std::make_unique<QObject>())
{
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Velmora", nullptr);
    // Opened now, so that the first beep does not wait for the sound system.
    if (ca_context_open(context_) != CA_SUCCESS) {
        ca_context_destroy(context_);
        context_ = nullptr;
    }
}

X11SystemSound::~X11SystemSound()
{
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

void X11SystemSound::MessageBeep()
{
    if (QCoreApplication::instance() == nullptr) {
        Play();
        return;
    }
    QMetaObject::invokeMethod(queue_.get(), [this] { Play(); }, Qt::QueuedConnection);
}

void X11SystemSound::Play()
{
    if (context_ != nullptr) {
        if (ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Default sound",
                nullptr) == CA_SUCCESS) {
            return;
        }
        // A system that could not play once (no device, no sound) will not do
        // better on the next press; trying again costs every capture the
        // search for an output, so the X bell stands in from now on.
        ca_context_destroy(context_);
        context_ = nullptr;
    }
    XBell(connection_.Get(), kDefaultBellVolume);
    XFlush(connection_.Get());
}

}  // namespace velmora
