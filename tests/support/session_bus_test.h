#pragma once

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/private_session_bus.h"

namespace velmora::test_support {

// A test suite on a session bus of its own, with one application for the
// whole suite: Qt keeps its session bus connection for the life of the process.
class SessionBusTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bus = new PrivateSessionBus;
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        application = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete application;
        delete bus;
    }

    static inline PrivateSessionBus* bus = nullptr;
    static inline QCoreApplication* application = nullptr;
};

}  // namespace velmora::test_support
