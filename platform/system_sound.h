#pragma once

namespace velmora {

// The desktop's sounds.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // The sound theme's bell, the desktop's default sound; returns at once.
    virtual void Bell() = 0;
};

}  // namespace velmora
