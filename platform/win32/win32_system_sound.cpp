#include "platform/win32/win32_system_sound.h"

#include <windows.h>

namespace velmora {

void Win32SystemSound::Bell()
{
    // Plays asynchronously; a system without sound has nothing to report.
    ::MessageBeep(MB_OK);
}

}  // namespace velmora
