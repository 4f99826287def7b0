#pragma once

#include <optional>
#include <set>
#include <vector>

#include "platform/hotkey_service.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_pump.h"
#include "platform/x11/x11_keyboard_map.h"

namespace velmora {

// Global hotkeys as passive key grabs on the root window of the layer's own
// connection; closing the connection releases them all.
class X11HotkeyService : public HotkeyService {
public:
    // Needs the Qt application, whose event loops deliver the presses.
    explicit X11HotkeyService(X11Connection& connection);
    ~X11HotkeyService() override;

    bool Bind(int32_t id, const KeyChord& chord) override;
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;
    void SetAvailabilityHandler(AvailabilityHandler handler) override;

private:
    // One keycode with its modifier state, lock modifiers not counted.
    struct KeyGrab {
        KeyCode keycode;
        unsigned modifiers;
        auto operator<=>(const KeyGrab&) const = default;
    };
    struct Binding {
        int32_t id;
        KeyChord chord;
        // Every keycode that makes the chord's key.
        std::vector<KeyGrab> grabs;
    };

    std::optional<std::vector<KeyGrab>> GrabsFor(const KeyChord& chord) const;
    bool IsTaken(const std::vector<KeyGrab>& grabs) const;
    unsigned LockModifiers() const;
    std::vector<unsigned> LockCombinations() const;
    bool Grab(const std::vector<KeyGrab>& grabs);
    void Ungrab(const std::vector<KeyGrab>& grabs);
    void Ungrab(const std::vector<KeyGrab>& grabs, const std::vector<unsigned>& locks);
    void OnEvent(XEvent& event);
    void OnKeyPress(const XKeyEvent& press);
    void OnKeyboardEvent(XkbEvent& event);
    void RegrabAfterMappingChange();

    X11Connection& connection_;
    X11KeyboardMap keyboard_;
    int xkbEventBase_ = -1;
    std::vector<Binding> bindings_;
    // Keys pressed and not yet released: their auto-repeats are no new presses.
    std::set<KeyCode> heldKeys_;
    Handler handler_;
    AvailabilityHandler availabilityHandler_;
    X11EventPump pump_;
};

}  // namespace velmora
