#pragma once

struct ca_context;

namespace velmora {

// The sound theme's "bell" event through libcanberra, played in the background.
class CanberraBell {
public:
    CanberraBell();
    ~CanberraBell();
    CanberraBell(const CanberraBell&) = delete;
    CanberraBell& operator=(const CanberraBell&) = delete;

    // false when no sound could be played, from the first failure on: a system
    // that could not play once (no device, no sound) will not do better on the
    // next press, and trying again costs every capture the search for an output.
    bool Play();

private:
    ca_context* context_ = nullptr;
};

}  // namespace velmora
