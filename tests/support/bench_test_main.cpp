// Test entry for tests that need no display: runs them in the test bench's
// environment (tests/support/bench_environment.h).
#include <exception>
#include <iostream>

#include <gtest/gtest.h>

#include "tests/support/bench_environment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as ctest does before any fixture has run, needs no bench.
    if (!GTEST_FLAG_GET(list_tests)) {
        try {
            velmora::test_support::EnterBench();
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
