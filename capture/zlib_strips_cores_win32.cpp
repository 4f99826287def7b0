/*
 * Counts the set bits of the process's affinity mask; a failed call or an empty mask gives 1.
 */
#include "capture/zlib_strips.h"

#include <algorithm>
#include <bit>

#include <windows.h>

namespace velmora {

size_t ZlibStripCompressor::UsableCores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) == 0) {
        return 1;
    }
    return static_cast<size_t>(std::max(std::popcount(process), 1));
}

}  // namespace velmora
