#pragma once

#include "platform/system_sound.h"
#include "platform/x11/x11_connection.h"

struct ca_context;

namespace velmora {

// The sound theme's "bell" event through libcanberra, played in the background;
// the X bell where no sound can be played, and from the first sound that
// failed on.
class X11SystemSound : public SystemSound {
public:
    explicit X11SystemSound(X11Connection& connection);
    ~X11SystemSound() override;
    X11SystemSound(const X11SystemSound&) = delete;
    X11SystemSound& operator=(const X11SystemSound&) = delete;

    void MessageBeep() override;

private:
    X11Connection& connection_;
    ca_context* context_ = nullptr;
};

}  // namespace velmora
