#pragma once

#include <memory>

#include "platform/canberra/canberra_bell.h"
#include "platform/system_sound.h"

class QObject;

namespace velmora {

class X11Connection;

// The sound theme's bell; the X bell where no sound can be played, and from
// the first sound that failed on. The sound starts from the event loop right
// after the current event: the first one finds the output and reads the
// theme's sound, which takes milliseconds that a capture's grab must not wait for.
class X11SystemSound : public SystemSound {
public:
    explicit X11SystemSound(X11Connection& connection);
    ~X11SystemSound() override;
    X11SystemSound(const X11SystemSound&) = delete;
    X11SystemSound& operator=(const X11SystemSound&) = delete;

    void Bell() override;

private:
    void Play();

    X11Connection& connection_;
    // Receives the plays posted to the event loop; those still waiting go with it.
    std::unique_ptr<QObject> queue_;
    CanberraBell bell_;
};

}  // namespace velmora
