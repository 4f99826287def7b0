#pragma once

#include <string>

#include "platform/dbus/capture_request_bus.h"
#include "platform/hotkey_service.h"

namespace velmora {

// The platform's hotkeys together with the captures that `velmora --capture`
// hands over on the session bus. Both reach the one handler with the target's
// hotkey identifier, so a handed-over capture runs as a press of that hotkey
// would: through the same dispatch, waiting behind a running capture or the
// window's start in the same queue.
class HotkeysWithRequestedCaptures : public HotkeyService {
public:
    explicit HotkeysWithRequestedCaptures(HotkeyService& keys);

    bool Bind(int32_t id, const KeyChord& chord) override;
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;
    void SetAvailabilityHandler(AvailabilityHandler handler) override;
    bool GrabsKeys() const override;

    // Starts taking requests; false with the reason when the bus refuses.
    bool TakeRequests(std::string& problem);

private:
    bool OnRequest(const std::string& target);

    HotkeyService& keys_;
    Handler handler_;
    CaptureRequestService service_;
};

}  // namespace velmora
