#pragma once

#include <csignal>
#include <functional>
#include <memory>

namespace velmora {

// The signals the running program takes from its event loop instead of
// letting them act at once: the session's end (SIGTERM at a logout or a
// shutdown, SIGHUP, SIGINT) and another start's request to show the window
// where no session bus carries it (kShowWindowSignal).
inline constexpr int kShowWindowSignal = SIGUSR1;
inline constexpr int kSessionSignals[] = {SIGTERM, SIGHUP, SIGINT, kShowWindowSignal};

// Blocks the session signals in this thread and so in every thread it starts
// later: call it first, before any thread is started. Blocked, they wait for
// the reader; programs started later get the default signal state back.
void BlockSessionSignals();

// Reads the blocked session signals from the event loop (a signalfd that a
// socket notifier watches), one call of the handler each: nothing runs inside
// the code a signal interrupts. Needs the Qt application.
class SessionSignalReader {
public:
    using Handler = std::function<void(int signal)>;

    explicit SessionSignalReader(Handler handler);
    ~SessionSignalReader();
    SessionSignalReader(const SessionSignalReader&) = delete;
    SessionSignalReader& operator=(const SessionSignalReader&) = delete;

private:
    void ReadPending();

    struct Watch;
    Handler handler_;
    std::unique_ptr<Watch> watch_;
};

}  // namespace velmora
