/*
 * Turns key chords into passive grabs on the root window, and the presses those grabs bring in
 * into handler calls. X matches the modifier state of a grab exactly, so each keycode of a chord
 * is grabbed once for every combination of lock modifiers. Events come from the pump into OnEvent;
 * a press that matches a binding is posted back through the pump, so the handler runs after the
 * event has been dealt with. When the keymap changes, the keyboard snapshot is replaced and the
 * bindings it affects are grabbed anew. Grabs have to be released with the lock combinations they
 * were made with, which decides the order of steps there.
 */
#include "platform/x11/x11_hotkey_service.h"

#include <algorithm>

#include "platform/x11/x11_error_trap.h"

namespace velmora {
namespace {

// The state of a key event also carries the mouse buttons and the XKB group. Without this mask,
// Control with the left button down (0x104) would not compare equal to a grab for Control (0x4).
constexpr unsigned kKeyModifierBits = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask |
                                      Mod4Mask | Mod5Mask;

}  // namespace

// The pump is the last member, so it is built after everything OnEvent uses and destroyed before
// any of it.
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
    // XKB has a single event type for all its events; xkb_type inside the event tells them apart.
    if (XkbQueryExtension(display, &opcode, &xkbEventBase_, &errorBase, &major, &minor)) {
        constexpr unsigned long kMappingEvents = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
        XkbSelectEvents(display, XkbUseCoreKbd, kMappingEvents, kMappingEvents);
    } else {
        // No event has a negative type, so OnEvent then never takes an event for an XKB one.
        xkbEventBase_ = -1;
    }
}

X11HotkeyService::~X11HotkeyService()
{
    // The connection is only borrowed and can outlive the service, so the grabs are given back one
    // by one. The flush sends the requests, which Xlib otherwise keeps in its buffer.
    for (const Binding& binding : bindings_) {
        Ungrab(binding.grabs);
    }
    XFlush(connection_.Get());
}

// All or nothing: false when the chord has no key on this keyboard, overlaps another binding, or
// is refused by the server, and then no binding is added.
bool X11HotkeyService::Bind(int32_t id, const KeyChord& chord)
{
    std::optional<std::vector<KeyGrab>> grabs = GrabsFor(chord);
    // IsTaken has to come before Grab: the server lets one client grab the same key twice without
    // an error, and the cleanup of a failed Grab would release the other binding's keys too.
    if (!grabs || IsTaken(*grabs) || !Grab(*grabs)) {
        return false;
    }
    bindings_.push_back({id, chord, std::move(*grabs)});
    return true;
}

void X11HotkeyService::Unbind(int32_t id)
{
    // The predicate also releases the grabs, while the binding still holds them. Every binding
    // with this id goes; an unknown id changes nothing.
    std::erase_if(bindings_, [this, id](const Binding& binding) {
        if (binding.id != id) {
            return false;
        }
        Ungrab(binding.grabs);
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

// Never gives an empty list: a chord without a key or with a missing Super modifier gives nullopt.
// Control and Shift on keycode 38 give {38, 5}, from ControlMask 4 and ShiftMask 1.
std::optional<std::vector<X11HotkeyService::KeyGrab>> X11HotkeyService::GrabsFor(const KeyChord& chord) const
{
    unsigned modifiers = 0;
    if (chord.alt) {
        modifiers |= Mod1Mask;
    }
    if (chord.control) {
        modifiers |= ControlMask;
    }
    if (chord.shift) {
        modifiers |= ShiftMask;
    }
    if (chord.super) {
        // Which modifier bit Super sets depends on the keymap, so it is looked up, while Alt is
        // taken to be Mod1.
        const unsigned super = keyboard_.ModifierMaskOf(XK_Super_L);
        if (super == 0) {
            return std::nullopt;
        }
        modifiers |= super;
    }
    // XStringToKeysym gives NoSymbol for a name it doesn't know, so an unknown name ends like an
    // empty one.
    const KeySym keysym = chord.keysym.empty() ? kNoSymbol : XStringToKeysym(chord.keysym.c_str());
    const std::vector<KeyCode> keycodes = keysym == kNoSymbol ? std::vector<KeyCode>{} : keyboard_.KeycodesFor(keysym);
    if (keycodes.empty()) {
        return std::nullopt;
    }
    std::vector<KeyGrab> grabs;
    for (KeyCode keycode : keycodes) {
        grabs.push_back({keycode, modifiers});
    }
    return grabs;
}

// One shared pair of keycode and modifiers is enough. Locks need no comparing, as every binding
// covers all their combinations; a binding that has lost its keys has no grabs and blocks nobody.
bool X11HotkeyService::IsTaken(const std::vector<KeyGrab>& grabs) const
{
    return std::any_of(bindings_.begin(), bindings_.end(), [&grabs](const Binding& binding) {
        return std::find_first_of(binding.grabs.begin(), binding.grabs.end(), grabs.begin(), grabs.end()) !=
               binding.grabs.end();
    });
}

unsigned X11HotkeyService::LockModifiers() const
{
    // A lock that no key sets adds 0. With Num Lock on Mod2 and no Scroll Lock this is 2 | 16 =
    // 18.
    return LockMask | keyboard_.ModifierMaskOf(XK_Num_Lock) | keyboard_.ModifierMaskOf(XK_Scroll_Lock);
}

std::vector<unsigned> X11HotkeyService::LockCombinations() const
{
    // Every subset of the lock bits, so that the key works whatever locks are on.
    const unsigned locks = LockModifiers();
    std::vector<unsigned> combinations;
    // Subtracting 1 and masking steps down through the subsets: 18 gives 18, 16, 2, 0. The stop at
    // 0 comes after the push, so the plain chord is included; going on would wrap round to 18.
    for (unsigned subset = locks;; subset = (subset - 1) & locks) {
        combinations.push_back(subset);
        if (subset == 0) {
            break;
        }
    }
    return combinations;
}

bool X11HotkeyService::Grab(const std::vector<KeyGrab>& grabs)
{
    Display* display = connection_.Get();
    const std::vector<unsigned> locks = LockCombinations();
    // Set before the first request, as a refused grab is reported only later, as an asynchronous
    // error.
    X11ErrorTrap trap(display);
    for (const KeyGrab& grab : grabs) {
        for (unsigned lock : locks) {
            // A press turns the passive grab into an active one that lasts until the key goes up,
            // so the release OnEvent needs arrives here as well. The asynchronous modes keep
            // keyboard and pointer events flowing meanwhile.
            XGrabKey(display, grab.keycode, grab.modifiers | lock, connection_.Root(), False, GrabModeAsync,
                     GrabModeAsync);
        }
    }
    // The round trip also means that a press from now on comes to this client.
    if (!trap.SyncFailed()) {
        return true;
    }
    // BadAccess: another client holds one of them. Give back the ones that were granted.
    Ungrab(grabs);
    // Releasing a combination that was refused does nothing, so the granted ones need no record.
    // The trap is still in place during this wait.
    XSync(display, False);
    return false;
}

void X11HotkeyService::Ungrab(const std::vector<KeyGrab>& grabs)
{
    // Right only while keyboard_ is the snapshot the grabs were made under; after a change the old
    // combinations must be passed in.
    Ungrab(grabs, LockCombinations());
}

void X11HotkeyService::Ungrab(const std::vector<KeyGrab>& grabs, const std::vector<unsigned>& locks)
{
    for (const KeyGrab& grab : grabs) {
        for (unsigned lock : locks) {
            XUngrabKey(connection_.Get(), grab.keycode, grab.modifiers | lock, connection_.Root());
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
        // A new order of the mouse buttons moves no key. Xlib's own cached keymap, refreshed
        // above, is separate from keyboard_.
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
    // A keycode already in the set means auto-repeat. It leaves the set on release, so the next
    // press counts again.
    if (!heldKeys_.insert(keycode).second) {
        return;
    }
    // Brings the state to the form GrabsFor stores: 0x16 (Caps Lock, Control, Num Lock on Mod2)
    // without the locks 0x12 leaves 0x4, Control.
    const KeyGrab pressed{keycode, press.state & kKeyModifierBits & ~LockModifiers()};
    for (const Binding& binding : bindings_) {
        if (std::find(binding.grabs.begin(), binding.grabs.end(), pressed) != binding.grabs.end()) {
            // Takes a copy of the id, not the binding, since bindings_ may have changed by the
            // time this runs. handler_ is read then too.
            pump_.Post([this, id = binding.id] {
                if (handler_) {
                    handler_(id);
                }
            });
            // IsTaken keeps a pair from belonging to two bindings, so the first match is the only
            // one.
            return;
        }
    }
}

void X11HotkeyService::RegrabAfterMappingChange()
{
    // Must be worked out before keyboard_ is replaced: the server holds the grabs under these
    // combinations.
    const std::vector<unsigned> oldLocks = LockCombinations();
    keyboard_ = X11KeyboardMap(connection_.Get());
    const bool locksKept = LockCombinations() == oldLocks;
    // A hotkey whose keys and locks stayed as they were keeps its grabs: let go
    // of even for a moment, it would miss a press made meanwhile (the first
    // press on another keyboard comes right behind the news of that keyboard).
    std::vector<bool> held;
    // Everything that moves is released before anything is grabbed. If two hotkeys swap keycodes
    // 24 and 25, a single pass would find the first one's new key still taken by the second.
    std::vector<std::optional<std::vector<KeyGrab>>> wanted;
    for (Binding& binding : bindings_) {
        held.push_back(!binding.grabs.empty());
        wanted.push_back(GrabsFor(binding.chord));
        // A nullopt differs from any list, so a hotkey whose key has vanished lets go as well.
        if (!locksKept || wanted.back() != binding.grabs) {
            Ungrab(binding.grabs, oldLocks);
            binding.grabs.clear();
        }
    }
    // A keycode left here without its release would have its next press dropped as a repeat.
    heldKeys_.clear();
    // A chord another client took meanwhile stays without keys until a later
    // change frees it; the user hears of each loss and return.
    for (size_t index = 0; index < bindings_.size(); ++index) {
        Binding& binding = bindings_[index];
        std::optional<std::vector<KeyGrab>>& grabs = wanted[index];
        if (binding.grabs.empty() && grabs && !IsTaken(*grabs) && Grab(*grabs)) {
            binding.grabs = std::move(*grabs);
        }
        const bool available = !binding.grabs.empty();
        // Compared with the state before the change, so a hotkey that merely moved to other
        // keycodes is not reported.
        if (available != held[index]) {
            pump_.Post([this, id = binding.id, available] {
                if (availabilityHandler_) {
                    availabilityHandler_(id, available);
                }
            });
        }
    }
}

}  // namespace velmora
