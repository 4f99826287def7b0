#pragma once

#include <functional>
#include <memory>

namespace velmora {

// The system's signals for the running program, where it has them: a
// logout's or shutdown's termination signals, and another start's request
// for the window where no session bus carries it. Needs the Qt application.
class SessionSignalWatch {
public:
    SessionSignalWatch(std::function<void()> bringToFront, std::function<void()> endSession);
    ~SessionSignalWatch();
    SessionSignalWatch(const SessionSignalWatch&) = delete;
    SessionSignalWatch& operator=(const SessionSignalWatch&) = delete;

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace velmora
