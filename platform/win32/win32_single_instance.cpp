/*
 * Lets the first program of a session run and has later ones wake it. ClaimSession creates a named
 * mutex; whoever finds it already there posts a message to the first program's hidden window and
 * gives up. That window's procedure finds the object through the window's user data and calls the
 * activation handler. The mutex, the window class and the window all take the same name, so both
 * programs must be given an equal one.
 */
#include "platform/win32/win32_single_instance.h"

#include "platform/platform_error.h"
#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

// The request a second start sends the running program's message window.
constexpr UINT kShowWindowMessage = WM_APP + 1;

}  // namespace

Win32SingleInstance::Win32SingleInstance(const std::string& name) : name_(WideText(name)) {}

Win32SingleInstance::~Win32SingleInstance()
{
    // The window goes first, as a class cannot be unregistered while a window of it exists.
    if (messageWindow_ != nullptr) {
        ::DestroyWindow(messageWindow_);
        ::UnregisterClassW(name_.c_str(), ::GetModuleHandleW(nullptr));
    }
    if (mutex_ != nullptr) {
        ::CloseHandle(mutex_);
    }
}

Win32SingleInstance::Claim Win32SingleInstance::ClaimSession()
{
    // "Local\": this session's namespace, not another user's logged on beside.
    const std::wstring mutexName = L"Local\\" + name_;
    // Nobody needs to own the mutex; its existence decides. Windows removes it with its last
    // handle, so even a crashed program leaves the name free.
    mutex_ = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (mutex_ == nullptr) {
        throw PlatformError("Velmora を起動できません: " + std::to_string(::GetLastError()));
    }
    // An existing mutex still yields a valid handle; only the last error tells the difference, so
    // no other system call may come in between.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        // A program still starting has no window yet: it shows its own anyway.
        if (const HWND running = ::FindWindowExW(HWND_MESSAGE, nullptr, name_.c_str(), nullptr)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(running, &process);
            ::AllowSetForegroundWindow(process);
            ::PostMessageW(running, kShowWindowMessage, 0, 0);
        }
        return Claim::AlreadyRunning;
    }
    WNDCLASSW windowClass{};
    // Messages arrive only while the thread that creates the window runs a message loop.
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name_.c_str();
    if (::RegisterClassW(&windowClass) != 0) {
        messageWindow_ = ::CreateWindowExW(0, name_.c_str(), name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                           windowClass.hInstance, nullptr);
    }
    // Without it still the only one; a second start merely cannot bring it forward.
    if (messageWindow_ != nullptr) {
        ::SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    return Claim::Runs;
}

void Win32SingleInstance::SetActivationHandler(std::function<void()> handler)
{
    activationHandler_ = std::move(handler);
}

void Win32SingleInstance::SetHandler(Handler handler)
{
    (void)handler;
}

LRESULT CALLBACK Win32SingleInstance::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShowWindowMessage) {
        const auto* instance = reinterpret_cast<const Win32SingleInstance*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // A request that comes before a handler is set is dropped.
        if (instance != nullptr && instance->activationHandler_) {
            instance->activationHandler_();
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace velmora
