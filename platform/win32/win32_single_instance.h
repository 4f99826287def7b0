#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/capture_requests.h"

namespace velmora {

// One Velmora per Windows session: a mutex named in the session's own
// namespace decides. The running program keeps a message-only window, which
// a second start finds by its class and asks to bring the main window to the
// front (letting it take the foreground). No other program hands captures
// over on Windows: `velmora --capture` is a session-bus request.
class Win32SingleInstance : public CaptureRequests {
public:
    enum class Claim {
        Runs,            // this program is the session's one
        AlreadyRunning,  // another one is, and was asked to show its window
    };

    // `name`: the program's name for the session, its application id.
    explicit Win32SingleInstance(const std::string& name);
    ~Win32SingleInstance() override;
    Win32SingleInstance(const Win32SingleInstance&) = delete;
    Win32SingleInstance& operator=(const Win32SingleInstance&) = delete;

    // Decides before any hotkey, window or box. Throws PlatformError when the
    // session's mutex cannot be made.
    Claim ClaimSession();
    // Another start asked for the window.
    void SetActivationHandler(std::function<void()> handler);

    // CaptureRequests: none ever come.
    void SetHandler(Handler handler) override;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::wstring name_;
    HANDLE mutex_ = nullptr;
    HWND messageWindow_ = nullptr;
    std::function<void()> activationHandler_;
};

}  // namespace velmora
