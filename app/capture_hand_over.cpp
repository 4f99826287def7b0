/*
 * Asks the running instance for a capture by the target's name and turns the outcome into an exit
 * code, with a line on the error stream for each kind of failure.
 */
#include "app/capture_hand_over.h"

#include <ostream>
#include <string>

#include "platform/dbus/running_instance_bus.h"

namespace velmora {

int HandOverCapture(CaptureTarget target, std::ostream& err)
{
    const CaptureHandOver handOver = HandCaptureToRunningInstance(std::string(CaptureTargetName(target)));
    switch (handOver.outcome) {
    case CaptureHandOver::Outcome::Saved:
        return 0;
    case CaptureHandOver::Outcome::NotSaved:
        err << "velmora: " << handOver.problem << '\n';
        return 1;
    case CaptureHandOver::Outcome::NoInstance:
        err << "velmora: " << handOver.problem << "。キャプチャするには先に Velmora を起動してください。\n";
        return 1;
    case CaptureHandOver::Outcome::Refused:
        err << "velmora: Velmora がキャプチャを受け取りませんでした: " << handOver.problem << '\n';
        return 1;
    }
    // Reached only by a value outside the listed outcomes, which counts as a failure.
    return 1;
}

}  // namespace velmora
