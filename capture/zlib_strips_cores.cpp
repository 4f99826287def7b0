/*
 * Counts the processors in the calling thread's affinity mask, giving 1 when it cannot be read.
 */
#include "capture/zlib_strips.h"

#include <algorithm>

#include <sched.h>

namespace velmora {

size_t ZlibStripCompressor::UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) {
        return 1;
    }
    return static_cast<size_t>(std::max(CPU_COUNT(&cores), 1));
}

}  // namespace velmora
