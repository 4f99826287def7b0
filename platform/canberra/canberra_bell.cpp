/*
 * Holds one libcanberra context and plays the bell event through it. A null context_ marks
 * failure, whether in creating, opening or playing, and makes each later Play return false at
 * once.
 */
#include "platform/canberra/canberra_bell.h"

#include <canberra.h>

namespace velmora {

CanberraBell::CanberraBell()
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

CanberraBell::~CanberraBell()
{
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

bool CanberraBell::Play()
{
    if (context_ == nullptr) {
        return false;
    }
    // Success means the sound was accepted for playing, not that it has finished.
    if (ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Default sound", nullptr) ==
        CA_SUCCESS) {
        return true;
    }
    ca_context_destroy(context_);
    context_ = nullptr;
    return false;
}

}  // namespace velmora
