// Test entry for tests that need the virtual X display: points DISPLAY at the
// display the xbench fixture started, then runs the tests inside a QApplication.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::ifstream displayFile(VELMORA_XBENCH_DISPLAY_FILE);
    std::string display;
    if (!(displayFile >> display)) {
        std::cerr << "no virtual display: run the test through ctest (fixture xdisplay)\n";
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: the tests must not depend on the machine's, and without
    // an address libdbus tries to start one for the display (and leaks its
    // buffer when it cannot).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-tests", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
