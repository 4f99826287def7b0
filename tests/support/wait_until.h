#pragma once

#include <chrono>
#include <functional>

namespace velmora::test_support {

// Runs the Qt event loop (so that X events reach the code under test) until the
// condition holds or the deadline has passed; tells whether it came to hold.
// The default deadline only bounds a failure: a loaded machine may take long.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(30));

// Waits as WaitUntil does for something the screen shows, and calls
// askForRepaint every second until it is shown. Under load mutter 43 can keep
// showing a window as it was before its last paint, until the window is next
// damaged: it reads the window's picture on one connection and clears the
// window's damage on another without a sync between them, so a paint that
// reaches the server in between is never reported (mutter issue 2880, mended
// in mutter 46).
bool WaitUntilOnScreen(const std::function<bool()>& condition, const std::function<void()>& askForRepaint,
                       std::chrono::milliseconds deadline = std::chrono::seconds(30));

}  // namespace velmora::test_support
