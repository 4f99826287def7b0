#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/capture_requests.h"
#include "platform/dbus/running_instance_bus.h"

namespace velmora {

class InstanceLock;

// One Velmora per desktop session. The session bus name decides; through it
// a second start asks the running program to show its window, and
// `velmora --capture` hands it captures. Where no session bus is reachable, a
// lock file in $XDG_RUNTIME_DIR decides (beside the settings file when that
// folder is not set), and a second start asks with kShowWindowSignal.
class SingleInstance : public CaptureRequests {
public:
    // `settingsFile`: where the lock goes when the session has no runtime folder.
    explicit SingleInstance(std::string settingsFile);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Claim {
        Runs,            // this program is the session's one
        AlreadyRunning,  // another one is, and was asked to show its window
    };
    // Decides, before any hotkey, window or box (it needs the Qt application).
    // `told` is one line for standard error: why another start ends here, or
    // why this one runs without being sure it is the only one.
    Claim ClaimSession(std::string& told);
    // Why `velmora --capture` cannot reach this program, or empty.
    const std::string& RequestsProblem() const;
    // Another start asked over the session bus for the window to be shown.
    void SetActivationHandler(std::function<void()> handler);

    // CaptureRequests
    void SetHandler(Handler handler) override;

private:
    void OnCapture(const std::string& target, CaptureAnswer answer);
    void OnActivate();

    std::string settingsFile_;
    RunningInstanceService service_;
    std::unique_ptr<InstanceLock> lock_;
    std::string requestsProblem_;
    Handler handler_;
    std::function<void()> activationHandler_;
};

}  // namespace velmora
