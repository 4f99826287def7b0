#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace velmora {

// How filling a buffer from a pipe ended.
struct PipeFill {
    enum class Outcome { Full, EndedEarly, TimedOut, Failed };
    Outcome outcome;
    // errno, when reading failed.
    int error = 0;
};

// Fills the buffer from the reading end of a pipe, waiting for the writer no
// later than the deadline.
PipeFill ReadExactly(int fd, std::span<uint8_t> buffer, std::chrono::steady_clock::time_point deadline);

}  // namespace velmora
