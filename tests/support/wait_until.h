#pragma once

#include <chrono>
#include <functional>

namespace velmora::test_support {

// Runs the Qt event loop (so that X events reach the code under test) until the
// condition holds or the deadline has passed; tells whether it came to hold.
// The default deadline only bounds a failure: a loaded machine may take long.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(30));

}  // namespace velmora::test_support
