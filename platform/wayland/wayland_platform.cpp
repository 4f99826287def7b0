#include "platform/wayland/wayland_platform.h"

#include <cstdlib>
#include <vector>

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

#include "capture/capture_target.h"
#include "platform/canberra/canberra_bell.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/wayland/data_control_clipboard.h"
#include "platform/wayland/focused_window_clipboard.h"
#include "platform/wayland/global_shortcuts_portal.h"
#include "platform/wayland/qt_window_frames.h"
#include "platform/wayland/sway_attention.h"
#include "platform/wayland/sway_windows.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/wayland_screen_capture.h"
#include "platform/wayland/windows_on_screen.h"
#include "platform/wayland/xdg_activation_attention.h"

namespace velmora {
namespace {

// Started from the event loop right after the current event, so that a
// capture's grab does not wait for the sound system. Wayland has no bell of
// its own to fall back on.
class WaylandSystemSound : public SystemSound {
public:
    void Bell() override
    {
        QMetaObject::invokeMethod(&queue_, [this] { bell_.Play(); }, Qt::QueuedConnection);
    }

private:
    QObject queue_;
    CanberraBell bell_;
};

// The captures, as the desktop's GlobalShortcuts portal is asked to bind them.
std::vector<PortalShortcut> CaptureShortcuts()
{
    std::vector<PortalShortcut> shortcuts;
    for (const auto& [target, name] : kCaptureTargetNames) {
        shortcuts.push_back({static_cast<int32_t>(target), QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                             QString::fromUtf8(CaptureTargetTitle(target).data(),
                                               static_cast<qsizetype>(CaptureTargetTitle(target).size()))});
    }
    return shortcuts;
}

// sway's IPC socket, where the session is sway's.
const char* SwaySocket()
{
    const char* socket = std::getenv("SWAYSOCK");
    return socket != nullptr && *socket != '\0' ? socket : nullptr;
}

// What the compositor tells of its windows, as the screen's picture shows them.
std::unique_ptr<WindowInformation> CompositorWindows(WaylandScreen& screen)
{
    if (const char* socket = SwaySocket()) {
        return std::make_unique<WindowsOnScreen>(screen, std::make_unique<SwayWindows>(socket));
    }
    return std::make_unique<NoWindowInformation>();
}

std::unique_ptr<WindowAttention> CompositorAttention()
{
    if (const char* socket = SwaySocket()) {
        return std::make_unique<SwayAttention>(socket);
    }
    return std::make_unique<XdgActivationAttention>();
}

// Whether the compositor takes the toolkit's copy: on its Wayland platform
// while one of the program's windows has the keyboard focus. Its other
// platforms (QT_QPA_PLATFORM may name one) keep rules of their own.
bool ToolkitWindowFocused()
{
    return QGuiApplication::platformName() != "wayland" || QGuiApplication::focusWindow() != nullptr;
}

}  // namespace

struct WaylandPlatform::Parts {
    std::unique_ptr<WaylandScreen> screen;
    WaylandScreenCapture capture;
    std::unique_ptr<WindowAttention> attention = CompositorAttention();
    WaylandSystemSound sound;
    GlobalShortcutsPortal hotkeys{CaptureShortcuts()};
    QtFramesLeftToCompositor frames;
    std::unique_ptr<DataControlClipboard> dataControl = DataControlClipboard::Connect();
    QtClipboard toolkitClipboard;
    FocusedWindowClipboard focusedClipboard{toolkitClipboard, ToolkitWindowFocused};

    explicit Parts(std::unique_ptr<WaylandScreen> connected)
        : screen(std::move(connected)),
          capture(*screen, CompositorWindows(*screen)),
          frames(screen->CompositorDrawsFrames())
    {
    }

    Clipboard& ChosenClipboard()
    {
        if (dataControl) {
            return *dataControl;
        }
        return focusedClipboard;
    }
};

std::unique_ptr<WaylandPlatform> WaylandPlatform::Open()
{
    return std::unique_ptr<WaylandPlatform>(new WaylandPlatform(std::make_unique<Parts>(WaylandScreen::Connect())));
}

WaylandPlatform::WaylandPlatform(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WaylandPlatform::~WaylandPlatform() = default;

ScreenCapture& WaylandPlatform::Screen()
{
    return parts_->capture;
}

WindowAttention& WaylandPlatform::Attention()
{
    return *parts_->attention;
}

SystemSound& WaylandPlatform::Sound()
{
    return parts_->sound;
}

Clipboard& WaylandPlatform::SystemClipboard()
{
    return parts_->ChosenClipboard();
}

HotkeyService& WaylandPlatform::Hotkeys()
{
    return parts_->hotkeys;
}

void WaylandPlatform::MainWindowShown()
{
    parts_->frames.Restore();
}

}  // namespace velmora
