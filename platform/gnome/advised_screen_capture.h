#pragma once

#include <string>

#include "platform/screen_capture.h"

namespace velmora {

// Another back end's captures, each target it refuses refused with the advice
// instead (how to make the desktop's better way work).
class AdvisedScreenCapture : public ScreenCapture {
public:
    AdvisedScreenCapture(ScreenCapture& session, std::string advice);

    CaptureCapabilities Capabilities() override;
    ScreenRect ScreenArea() override;
    std::optional<Screenshot> Capture(CaptureTarget target) override;

private:
    ScreenCapture& session_;
    std::string advice_;
};

}  // namespace velmora
