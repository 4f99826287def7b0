/*
 * Sorts what a SessionSignalReader delivers into two callbacks: kShowWindowSignal brings the
 * window forward, and whatever other signal arrives ends the session.
 */
#include "app/session_signal_watch.h"

#include <utility>

#include "platform/posix/session_signals.h"

namespace velmora {

struct SessionSignalWatch::Reader {
    SessionSignalReader signals;
};

SessionSignalWatch::SessionSignalWatch(std::function<void()> bringToFront, std::function<void()> endSession)
    : reader_(new Reader{SessionSignalReader(
          [bringToFront = std::move(bringToFront), endSession = std::move(endSession)](int signal) {
              if (signal == kShowWindowSignal) {
                  bringToFront();
                  return;
              }
              endSession();
          })})
{
}

// Defaulted here, where Reader is a complete type, as unique_ptr needs to delete it.
SessionSignalWatch::~SessionSignalWatch() = default;

}  // namespace velmora
