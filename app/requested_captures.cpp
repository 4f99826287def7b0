#include "app/requested_captures.h"

#include <optional>
#include <utility>

#include <QTimer>

#include "capture/capture_target.h"

namespace velmora {

HotkeysWithRequestedCaptures::HotkeysWithRequestedCaptures(HotkeyService& keys)
    : keys_(keys), service_([this](const std::string& target) { return OnRequest(target); })
{
}

bool HotkeysWithRequestedCaptures::Bind(int32_t id, const KeyChord& chord)
{
    return keys_.Bind(id, chord);
}

void HotkeysWithRequestedCaptures::Unbind(int32_t id)
{
    keys_.Unbind(id);
}

void HotkeysWithRequestedCaptures::SetHandler(Handler handler)
{
    handler_ = handler;
    keys_.SetHandler(std::move(handler));
}

void HotkeysWithRequestedCaptures::SetAvailabilityHandler(AvailabilityHandler handler)
{
    keys_.SetAvailabilityHandler(std::move(handler));
}

bool HotkeysWithRequestedCaptures::GrabsKeys() const
{
    return keys_.GrabsKeys();
}

bool HotkeysWithRequestedCaptures::TakeRequests(std::string& problem)
{
    return service_.Register(problem);
}

bool HotkeysWithRequestedCaptures::OnRequest(const std::string& target)
{
    const std::optional<CaptureTarget> named = CaptureTargetNamed(target);
    if (!named) {
        return false;
    }
    // Delivered from the event loop, as a key press is, once the caller has
    // its answer: the caller waits for the handing over, not for the capture.
    QTimer::singleShot(0, &service_, [this, id = static_cast<int32_t>(*named)] {
        if (handler_) {
            handler_(id);
        }
    });
    return true;
}

}  // namespace velmora
