#include "platform/win32/win32_attention.h"

#include <windows.h>

#include <QWidget>

namespace velmora {

namespace {

HWND HandleOf(const QWidget& window)
{
    return reinterpret_cast<HWND>(window.window()->winId());
}

}  // namespace

void Win32Attention::Demand(const QWidget& window)
{
    // One beat: the caption turns to the other state.
    ::FlashWindow(HandleOf(window), TRUE);
}

void Win32Attention::Withdraw(const QWidget& window)
{
    // Not FlashWindow(FALSE), which gives the caption its active look even
    // to a window that is not active: stopping puts back its own state.
    FLASHWINFO info{sizeof info, HandleOf(window), FLASHW_STOP, 0, 0};
    ::FlashWindowEx(&info);
}

void Win32Attention::Activate(QWidget& window)
{
    window.window()->showNormal();
    window.window()->raise();
    window.window()->activateWindow();
    ::SetForegroundWindow(HandleOf(window));
}

}  // namespace velmora
