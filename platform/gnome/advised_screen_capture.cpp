/*
 * Wraps another back end's screen capture so that each target it cannot take is refused with one
 * piece of advice, while the screen area and the targets it can take pass straight through.
 */
#include "platform/gnome/advised_screen_capture.h"

#include <utility>

#include "platform/platform_error.h"

namespace velmora {

AdvisedScreenCapture::AdvisedScreenCapture(ScreenCapture& session, std::string advice)
    : session_(session), advice_(std::move(advice))
{
}

CaptureCapabilities AdvisedScreenCapture::Capabilities()
{
    const CaptureCapabilities session = session_.Capabilities();
    CaptureCapabilities advised;
    for (const auto& [target, name] : kCaptureTargetNames) {
        if (!session.CanCapture(target)) {
            advised.Refuse(target, advice_);
        }
    }
    return advised;
}

ScreenRect AdvisedScreenCapture::ScreenArea()
{
    return session_.ScreenArea();
}

std::optional<Screenshot> AdvisedScreenCapture::Capture(CaptureTarget target)
{
    // Asked again here because a caller may come without reading Capabilities first; the throw
    // carries the same advice.
    if (!session_.Capabilities().CanCapture(target)) {
        throw PlatformError(advice_);
    }
    return session_.Capture(target);
}

}  // namespace velmora
