#pragma once

namespace velmora::test_support {

// Puts this process, and so every program it starts, in the environment of
// this build's test bench, which ctest's fixture "bench" makes
// (tests/support/bench/bench.sh): a home, settings, data and runtime folder of
// the bench's own, no session bus, no sound server, no display. Throws
// std::runtime_error when the bench has not been made.
void EnterBench();

}  // namespace velmora::test_support
