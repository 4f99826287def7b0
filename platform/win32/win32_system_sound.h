#pragma once

#include "platform/system_sound.h"

namespace velmora {

// The default sound of the user's sound scheme.
class Win32SystemSound : public SystemSound {
public:
    void Bell() override;
};

}  // namespace velmora
