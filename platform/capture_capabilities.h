#pragma once

#include <map>
#include <string>

#include "capture/capture_target.h"

namespace velmora {

// Which targets a desktop lets the program capture: every target but those
// refused, each with the reason, as the user is told it.
class CaptureCapabilities {
public:
    void Refuse(CaptureTarget target, std::string reason);
    bool CanCapture(CaptureTarget target) const;
    // Why the target cannot be captured; empty when it can.
    std::string ReasonFor(CaptureTarget target) const;

private:
    std::map<CaptureTarget, std::string> refused_;
};

}  // namespace velmora
