/*
 * Checks which X errors an X11ErrorTrap keeps and which reach the handler installed before it.
 * RecordError is that handler and notes each code in handedOn, while the fixture opens two
 * connections so that one can be trapped and the other can cause foreign errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/x11_error_trap.h"

namespace velmora {
namespace {

// Global because an Xlib error handler is a plain function with no user data; SetUp empties it for
// each test.
std::vector<unsigned char> handedOn;

int RecordError(Display*, XErrorEvent* error)
{
    handedOn.push_back(error->error_code);
    return 0;
}

// A request that fails with BadWindow.
void MapNoWindow(Display* display)
{
    XMapWindow(display, 0x3fffffff);
}

class X11ErrorTrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(own_, nullptr);
        ASSERT_NE(other_, nullptr);
        handedOn.clear();
        // Installed before a test makes any trap, so this is the handler the traps find in place.
        previous_ = XSetErrorHandler(&RecordError);
    }
    void TearDown() override { XSetErrorHandler(previous_); }
    ~X11ErrorTrapTest() override
    {
        XCloseDisplay(other_);
        XCloseDisplay(own_);
    }

    Display* own_ = XOpenDisplay(nullptr);
    Display* other_ = XOpenDisplay(nullptr);
    XErrorHandler previous_ = nullptr;
};

TEST_F(X11ErrorTrapTest, KeepsItsOwnErrorsAndHandsOnTheOthers)
{
    {
        X11ErrorTrap outer(own_);
        X11ErrorTrap inner(own_);
        MapNoWindow(own_);
        // Both traps watch the same connection, but the error belongs to the inner one, the later
        // made.
        EXPECT_TRUE(inner.SyncFailed());
        EXPECT_FALSE(outer.Failed());
        EXPECT_EQ(inner.ErrorCode(), BadWindow);

        // Another connection's error is none of the traps' business.
        MapNoWindow(other_);
        // Xlib only queues the request; the sync waits until the server has handled it, so the
        // error has arrived before the check.
        XSync(other_, False);
        EXPECT_EQ(handedOn, std::vector<unsigned char>{BadWindow});
        EXPECT_FALSE(outer.SyncFailed());
    }
    // Once the traps are gone the handler before them is back.
    MapNoWindow(own_);
    XSync(own_, False);
    EXPECT_EQ(handedOn, (std::vector<unsigned char>{BadWindow, BadWindow}));
}

TEST_F(X11ErrorTrapTest, AnErrorOfARequestMadeBeforeTheTrapIsNotItsOwn)
{
    // No sync follows, so the error may still be outstanding when the trap is made; it must go to
    // RecordError all the same.
    MapNoWindow(own_);
    X11ErrorTrap trap(own_);
    EXPECT_FALSE(trap.SyncFailed());
    EXPECT_EQ(handedOn, std::vector<unsigned char>{BadWindow});
}

}  // namespace
}  // namespace velmora
