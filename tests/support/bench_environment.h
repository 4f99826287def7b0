#pragma once

namespace velmora::test_support {

// For a test program's main, after testing::InitGoogleTest: puts this
// process, and so every program it starts, in the environment of this build's
// test bench, which ctest's fixture "bench" makes (tests/support/bench/
// bench.sh): a home, settings, data and runtime folder of the bench's own, no
// session bus, no sound server, no display. Does nothing when the tests are
// only listed (as ctest does before any fixture has run). Says why on
// standard error and returns false where the bench has not been made.
bool EnterBenchToRunTests();

}  // namespace velmora::test_support
