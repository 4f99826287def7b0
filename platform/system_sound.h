#pragma once

namespace velmora {

class SystemSound {
public:
    virtual ~SystemSound() = default;

    // The desktop's default sound (message beep of type 0); returns at once.
    virtual void MessageBeep() = 0;
};

}  // namespace velmora
