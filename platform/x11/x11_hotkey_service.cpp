#include "platform/x11/x11_hotkey_service.h"

#include <algorithm>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_virtual_keys.h"

namespace velmora {
namespace {

constexpr int32_t kFlagAlt = 1;
constexpr int32_t kFlagControl = 2;
constexpr int32_t kFlagShift = 4;
constexpr int32_t kFlagWindows = 8;
// Asks the system not to repeat a held key, which this service never does anyway.
constexpr int32_t kFlagNoRepeat = 0x4000;
constexpr int32_t kKnownFlags = kFlagAlt | kFlagControl | kFlagShift | kFlagWindows | kFlagNoRepeat;

constexpr unsigned kKeyModifierBits = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask |
                                      Mod4Mask | Mod5Mask;

}  // namespace

X11HotkeyService::X11HotkeyService(X11Connection& connection)
    : connection_(connection), keyboard_(connection.Get()),
      pump_(connection.Get(), [this](XEvent& event) { OnEvent(event); })
{
    Display* display = connection_.Get();
    // A held key then repeats as presses without releases, which OnKeyPress drops.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    // A client that uses XKB hears of keymap changes only through XKB's own events.
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &xkbEventBase_, &errorBase, &major, &minor)) {
        constexpr unsigned long kMappingEvents = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
        XkbSelectEvents(display, XkbUseCoreKbd, kMappingEvents, kMappingEvents);
    } else {
        xkbEventBase_ = -1;
    }
}

X11HotkeyService::~X11HotkeyService()
{
    for (const Registration& registration : registrations_) {
        Ungrab(registration.chords);
    }
    XFlush(connection_.Get());
}

bool X11HotkeyService::RegisterHotKey(int32_t id, int32_t modifiers, int32_t virtualKey)
{
    std::optional<std::vector<KeyChord>> chords = ChordsFor(modifiers, virtualKey);
    if (!chords || IsTaken(*chords) || !Grab(*chords)) {
        return false;
    }
    registrations_.push_back({id, modifiers, virtualKey, std::move(*chords)});
    return true;
}

void X11HotkeyService::UnregisterHotKey(int32_t id)
{
    std::erase_if(registrations_, [this, id](const Registration& registration) {
        if (registration.id != id) {
            return false;
        }
        Ungrab(registration.chords);
        return true;
    });
    XFlush(connection_.Get());
}

void X11HotkeyService::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

void X11HotkeyService::SetAvailabilityHandler(AvailabilityHandler handler)
{
    availabilityHandler_ = std::move(handler);
}

std::optional<std::vector<X11HotkeyService::KeyChord>> X11HotkeyService::ChordsFor(int32_t modifierFlags,
                                                                                   int32_t virtualKey) const
{
    if ((modifierFlags & ~kKnownFlags) != 0) {
        return std::nullopt;
    }
    unsigned modifiers = 0;
    if ((modifierFlags & kFlagAlt) != 0) {
        modifiers |= Mod1Mask;
    }
    if ((modifierFlags & kFlagControl) != 0) {
        modifiers |= ControlMask;
    }
    if ((modifierFlags & kFlagShift) != 0) {
        modifiers |= ShiftMask;
    }
    if ((modifierFlags & kFlagWindows) != 0) {
        const unsigned super = keyboard_.ModifierMaskOf(XK_Super_L);
        if (super == 0) {
            return std::nullopt;
        }
        modifiers |= super;
    }
    const std::vector<KeyCode> keycodes = keyboard_.KeycodesFor(KeysymOfVirtualKey(virtualKey));
    if (keycodes.empty()) {
        return std::nullopt;
    }
    std::vector<KeyChord> chords;
    for (KeyCode keycode : keycodes) {
        chords.push_back({keycode, modifiers});
    }
    return chords;
}

bool X11HotkeyService::IsTaken(const std::vector<KeyChord>& chords) const
{
    return std::any_of(registrations_.begin(), registrations_.end(), [&chords](const Registration& registration) {
        return std::find_first_of(registration.chords.begin(), registration.chords.end(), chords.begin(),
                                  chords.end()) != registration.chords.end();
    });
}

unsigned X11HotkeyService::LockModifiers() const
{
    return LockMask | keyboard_.ModifierMaskOf(XK_Num_Lock) | keyboard_.ModifierMaskOf(XK_Scroll_Lock);
}

std::vector<unsigned> X11HotkeyService::LockCombinations() const
{
    // Every subset of the lock bits, so that the key works whatever locks are on.
    const unsigned locks = LockModifiers();
    std::vector<unsigned> combinations;
    for (unsigned subset = locks;; subset = (subset - 1) & locks) {
        combinations.push_back(subset);
        if (subset == 0) {
            break;
        }
    }
    return combinations;
}

bool X11HotkeyService::Grab(const std::vector<KeyChord>& chords)
{
    Display* display = connection_.Get();
    const std::vector<unsigned> locks = LockCombinations();
    X11ErrorTrap trap(display);
    for (const KeyChord& chord : chords) {
        for (unsigned lock : locks) {
            XGrabKey(display, chord.keycode, chord.modifiers | lock, connection_.Root(), False, GrabModeAsync,
                     GrabModeAsync);
        }
    }
    if (!trap.SyncFailed()) {
        return true;
    }
    // BadAccess: another client holds one of them. Give back the ones that were granted.
    Ungrab(chords);
    XSync(display, False);
    return false;
}

void X11HotkeyService::Ungrab(const std::vector<KeyChord>& chords)
{
    Ungrab(chords, LockCombinations());
}

void X11HotkeyService::Ungrab(const std::vector<KeyChord>& chords, const std::vector<unsigned>& locks)
{
    for (const KeyChord& chord : chords) {
        for (unsigned lock : locks) {
            XUngrabKey(connection_.Get(), chord.keycode, chord.modifiers | lock, connection_.Root());
        }
    }
}

void X11HotkeyService::OnEvent(XEvent& event)
{
    switch (event.type) {
    case KeyPress:
        OnKeyPress(event.xkey);
        break;
    case KeyRelease:
        heldKeys_.erase(static_cast<KeyCode>(event.xkey.keycode));
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request != MappingPointer) {
            RegrabAfterMappingChange();
        }
        break;
    default:
        if (event.type == xkbEventBase_) {
            OnKeyboardEvent(reinterpret_cast<XkbEvent&>(event));
        }
        break;
    }
}

void X11HotkeyService::OnKeyboardEvent(XkbEvent& event)
{
    if (event.any.xkb_type == XkbMapNotify &&
        (event.map.changed & (XkbKeySymsMask | XkbModifierMapMask)) != 0) {
        XkbRefreshKeyboardMapping(&event.map);
        RegrabAfterMappingChange();
    } else if (event.any.xkb_type == XkbNewKeyboardNotify && (event.new_kbd.changed & XkbNKN_KeycodesMask) != 0) {
        RegrabAfterMappingChange();
    }
}

void X11HotkeyService::OnKeyPress(const XKeyEvent& press)
{
    const auto keycode = static_cast<KeyCode>(press.keycode);
    if (!heldKeys_.insert(keycode).second) {
        return;
    }
    const KeyChord pressed{keycode, press.state & kKeyModifierBits & ~LockModifiers()};
    for (const Registration& registration : registrations_) {
        if (std::find(registration.chords.begin(), registration.chords.end(), pressed) != registration.chords.end()) {
            pump_.Post([this, id = registration.id] {
                if (handler_) {
                    handler_(id);
                }
            });
            return;
        }
    }
}

void X11HotkeyService::RegrabAfterMappingChange()
{
    const std::vector<unsigned> oldLocks = LockCombinations();
    keyboard_ = X11KeyboardMap(connection_.Get());
    const bool locksKept = LockCombinations() == oldLocks;
    // A hotkey whose keys and locks stayed as they were keeps its grabs: let go
    // of even for a moment, it would miss a press made meanwhile (the first
    // press on another keyboard comes right behind the news of that keyboard).
    std::vector<bool> held;
    std::vector<std::optional<std::vector<KeyChord>>> wanted;
    for (Registration& registration : registrations_) {
        held.push_back(!registration.chords.empty());
        wanted.push_back(ChordsFor(registration.modifierFlags, registration.virtualKey));
        if (!locksKept || wanted.back() != registration.chords) {
            Ungrab(registration.chords, oldLocks);
            registration.chords.clear();
        }
    }
    heldKeys_.clear();
    // A combination another client took meanwhile stays without keys until a
    // later change frees it; the user hears of each loss and return.
    for (size_t index = 0; index < registrations_.size(); ++index) {
        Registration& registration = registrations_[index];
        std::optional<std::vector<KeyChord>>& chords = wanted[index];
        if (registration.chords.empty() && chords && !IsTaken(*chords) && Grab(*chords)) {
            registration.chords = std::move(*chords);
        }
        const bool available = !registration.chords.empty();
        if (available != held[index]) {
            pump_.Post([this, id = registration.id, available] {
                if (availabilityHandler_) {
                    availabilityHandler_(id, available);
                }
            });
        }
    }
}

}  // namespace velmora
