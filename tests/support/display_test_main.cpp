// Test entry for tests that need the virtual X display: enters the test bench
// (tests/support/bench_environment.h), points DISPLAY at the display that an
// xbench fixture started (ctest passes the file that holds its name,
// --xbench-display-file=FILE: one bench for each window manager), then runs
// the tests inside a QApplication, at --scale-factor=N device pixels to the
// pixel when given.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/bench_environment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const std::string_view displayOption = "--xbench-display-file=";
    const std::string_view scaleOption = "--scale-factor=";
    std::string displayFileName;
    std::string scaleFactor;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(displayOption)) {
            displayFileName = argument.substr(displayOption.size());
        } else if (argument.starts_with(scaleOption)) {
            scaleFactor = argument.substr(scaleOption.size());
        }
    }
    if (!velmora::test_support::EnterBenchToRunTests()) {
        return 1;
    }
    if (!scaleFactor.empty()) {
        setenv("QT_SCALE_FACTOR", scaleFactor.c_str(), 1);
    }
    std::ifstream displayFile(displayFileName);
    std::string display;
    if (!(displayFile >> display)) {
        std::cerr << "no virtual display: run the test through ctest (an xbench fixture)\n";
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // GLib's slab allocator keeps its blocks reachable, which would hide a
    // missing g_object_unref from the leak checker; plain malloc shows it.
    setenv("G_SLICE", "always-malloc", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
