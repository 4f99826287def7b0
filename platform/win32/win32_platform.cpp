/*
 * Owns one set of Windows back ends and hands them out by reference. All but the hotkey service
 * are built together with the platform object.
 */
#include "platform/win32/win32_platform.h"

#include "platform/clipboard/qt_clipboard.h"
#include "platform/win32/win32_attention.h"
#include "platform/win32/win32_hotkey_service.h"
#include "platform/win32/win32_screen_capture.h"
#include "platform/win32/win32_system_sound.h"

namespace velmora {

// The hotkey service comes last, so it is destroyed before the others.
struct Win32Platform::Parts {
    Win32ScreenCapture screen;
    Win32Attention attention;
    Win32SystemSound sound;
    // Qt's clipboard offers the image as a device-independent bitmap too.
    QtClipboard clipboard;
    std::unique_ptr<Win32HotkeyService> hotkeys;
};

Win32Platform::Win32Platform() : parts_(std::make_unique<Parts>()) {}

// Defaulted here because unique_ptr needs the complete Parts to delete it.
Win32Platform::~Win32Platform() = default;

ScreenCapture& Win32Platform::Screen()
{
    return parts_->screen;
}

WindowAttention& Win32Platform::Attention()
{
    return parts_->attention;
}

SystemSound& Win32Platform::Sound()
{
    return parts_->sound;
}

Clipboard& Win32Platform::SystemClipboard()
{
    return parts_->clipboard;
}

HotkeyService& Win32Platform::Hotkeys()
{
    // Made at the first call, since its constructor needs the QCoreApplication to exist already.
    if (parts_->hotkeys == nullptr) {
        parts_->hotkeys = std::make_unique<Win32HotkeyService>();
    }
    return *parts_->hotkeys;
}

}  // namespace velmora
