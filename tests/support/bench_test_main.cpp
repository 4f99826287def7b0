// Test entry for tests that need no display: runs them in the test bench's
// environment (tests/support/bench_environment.h).
#include <gtest/gtest.h>

#include "tests/support/bench_environment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!velmora::test_support::EnterBenchToRunTests()) {
        return 1;
    }
    return RUN_ALL_TESTS();
}
