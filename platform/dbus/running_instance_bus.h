#pragma once

#include <functional>
#include <string>

#include <QDBusContext>
#include <QObject>
#include <QString>

#include "platform/application_id.h"
#include "platform/capture_requests.h"

namespace velmora {

// Where the running program is found on the session bus: the name that one
// program of the session holds, taking a second start's request to show its
// window and the captures `velmora --capture` hands over. All are named after
// the application id.
inline constexpr char kRunningInstanceBusName[] = VELMORA_APPLICATION_ID;
inline constexpr char kRunningInstanceObjectPath[] = VELMORA_APPLICATION_OBJECT_PATH;
inline constexpr char kRunningInstanceInterface[] = VELMORA_APPLICATION_ID;
// The error a Capture call is answered with when nothing was saved; its text is the program's message.
inline constexpr char kNotSavedError[] = VELMORA_APPLICATION_ID ".Error.NotSaved";

// The running program's end. Capture(s target) is answered only once the
// handler's answer is given (a delayed reply: the event loop goes on meanwhile).
// Its slots are exported as kRunningInstanceInterface.
class RunningInstanceService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    using CaptureHandler = std::function<void(const std::string& target, CaptureAnswer answer)>;
    using ActivateHandler = std::function<void()>;

    RunningInstanceService(CaptureHandler onCapture, ActivateHandler onActivate);
    ~RunningInstanceService() override;
    RunningInstanceService(const RunningInstanceService&) = delete;
    RunningInstanceService& operator=(const RunningInstanceService&) = delete;

    enum class Claim {
        Claimed,        // this program is the session's
        HeldByAnother,  // another program holds the name
        Unavailable,    // no session bus to decide on; `problem` says why
    };
    // Takes the well-known name, its object in place first so that no call
    // finds the name without it. The name is never queued for: a second
    // program must not take it over once the first one ends.
    Claim ClaimName(std::string& problem);

public slots:
    Q_SCRIPTABLE void Capture(const QString& target);
    Q_SCRIPTABLE void Activate();

private:
    CaptureHandler onCapture_;
    ActivateHandler onActivate_;
    bool registered_ = false;
};

// The other end, `velmora --capture ...`: waits until the running program has
// run the capture.
struct CaptureHandOver {
    enum class Outcome {
        Saved,
        NotSaved,    // `problem` is the running program's message
        NoInstance,  // `problem` says why none was reached
        Refused,     // the program did not take it; `problem` says why
    };
    Outcome outcome = Outcome::Refused;
    std::string problem;
};
CaptureHandOver HandCaptureToRunningInstance(const std::string& target);

// A second start: asks the running program to show its window; false with the reason.
bool ActivateRunningInstance(std::string& problem);

}  // namespace velmora
