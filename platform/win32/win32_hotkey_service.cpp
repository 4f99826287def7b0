/*
 * Registers global hotkeys for the calling thread and reports each press to one handler. Bind
 * records a hotkey that the system accepted; its WM_HOTKEY message then reaches the event filter,
 * which passes the id to OnPress. There the hotkey is marked as held, and a timer polls the
 * keyboard until the key is up, because Windows sends no message for a hotkey's release. Bind,
 * Unbind and destruction belong on the same thread, as Windows ties these registrations to it.
 */
#include "platform/win32/win32_hotkey_service.h"

#include <windows.h>

#include <QCoreApplication>

#include "platform/virtual_key_names.h"

namespace velmora {

namespace {

// Often enough that a quick second press counts, seldom enough to cost nothing.
constexpr int kReleaseCheckMilliseconds = 20;

UINT ModifiersOf(const KeyChord& chord)
{
    return (chord.alt ? MOD_ALT : 0u) | (chord.control ? MOD_CONTROL : 0u) | (chord.shift ? MOD_SHIFT : 0u) |
           (chord.super ? MOD_WIN : 0u) | MOD_NOREPEAT;
}

bool IsDown(int virtualKey)
{
    // The high bit tells whether the key is down at this moment.
    return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

Win32HotkeyService::Win32HotkeyService()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    releaseCheck_.setInterval(kReleaseCheckMilliseconds);
    QObject::connect(&releaseCheck_, &QTimer::timeout, [this] { CheckHeldKeys(); });
}

Win32HotkeyService::~Win32HotkeyService()
{
    for (const auto& [id, bound] : bound_) {
        ::UnregisterHotKey(nullptr, id);
    }
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool Win32HotkeyService::Bind(int32_t id, const KeyChord& chord)
{
    const std::optional<int32_t> virtualKey = VirtualKeyOfKeysym(chord.keysym);
    // A bound id must be unbound before it can take another chord.
    if (!virtualKey || bound_.contains(id)) {
        return false;
    }
    // The system refuses a chord another program (or this one) holds.
    if (!::RegisterHotKey(nullptr, id, ModifiersOf(chord), static_cast<UINT>(*virtualKey))) {
        return false;
    }
    bound_[id] = Bound{chord, *virtualKey, false};
    return true;
}

void Win32HotkeyService::Unbind(int32_t id)
{
    if (bound_.erase(id) != 0) {
        ::UnregisterHotKey(nullptr, id);
    }
}

void Win32HotkeyService::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

bool Win32HotkeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    (void)result;
    // Hotkeys registered without a window come as the thread's own messages.
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG") {
        // False lets Qt go on handling the message; true, below, ends its handling.
        return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY || msg->hwnd != nullptr) {
        return false;
    }
    OnPress(static_cast<int32_t>(msg->wParam));
    return true;
}

void Win32HotkeyService::OnPress(int32_t id)
{
    const auto found = bound_.find(id);
    if (found == bound_.end() || found->second.held) {
        return;
    }
    // Marked before the handler runs, and the iterator is not used afterwards, so the handler may
    // unbind this very id.
    found->second.held = true;
    releaseCheck_.start();
    if (handler_) {
        handler_(id);
    }
}

void Win32HotkeyService::CheckHeldKeys()
{
    bool anyHeld = false;
    for (auto& [id, bound] : bound_) {
        // Polling only clears the mark: a key that is down without a WM_HOTKEY does not become
        // held.
        bound.held = bound.held && IsDown(bound.virtualKey);
        anyHeld = anyHeld || bound.held;
    }
    if (!anyHeld) {
        releaseCheck_.stop();
    }
}

}  // namespace velmora
