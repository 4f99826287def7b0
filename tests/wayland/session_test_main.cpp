// Test entry for the tests that run programs in a bench's Wayland session
// (tests/swaybench, tests/kwinbench): in the test bench's environment, with
// the Qt application their child processes are handled through.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/bench_environment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!velmora::test_support::EnterBenchToRunTests()) {
        return 1;
    }
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
