#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <map>

#include "platform/hotkey_service.h"

namespace velmora {

// Global hotkeys through RegisterHotKey, their presses read by a native event
// filter from whichever event loop runs. Each hotkey fires once a press: held
// down, the key repeats nothing, also where the system ignores MOD_NOREPEAT.
// Needs the Qt application.
class Win32HotkeyService : public HotkeyService, private QAbstractNativeEventFilter {
public:
    Win32HotkeyService();
    ~Win32HotkeyService() override;
    Win32HotkeyService(const Win32HotkeyService&) = delete;
    Win32HotkeyService& operator=(const Win32HotkeyService&) = delete;

    bool Bind(int32_t id, const KeyChord& chord) override;
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;

private:
    struct Bound {
        KeyChord chord;
        int virtualKey = 0;
        // Pressed and not yet let go: its repeats are dropped.
        bool held = false;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void OnPress(int32_t id);
    // Lets go of the keys no longer down.
    void CheckHeldKeys();

    std::map<int32_t, Bound> bound_;
    Handler handler_;
    QTimer releaseCheck_;
};

}  // namespace velmora
