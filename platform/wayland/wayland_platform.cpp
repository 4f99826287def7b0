#include "platform/wayland/wayland_platform.h"

#include <cstdlib>

#include <QMetaObject>
#include <QObject>

#include "platform/canberra/canberra_bell.h"
#include "platform/wayland/sway_windows.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/wayland_screen_grabber.h"

namespace velmora {
namespace {

// Started from the event loop right after the current event, so that a
// capture's grab does not wait for the sound system. Wayland has no bell of
// its own to fall back on.
class WaylandSystemSound : public SystemSound {
public:
    void MessageBeep() override
    {
        QMetaObject::invokeMethod(&queue_, [this] { bell_.Play(); }, Qt::QueuedConnection);
    }

private:
    QObject queue_;
    CanberraBell bell_;
};

// Wayland lets no client take keys from the others: the desktop's own key
// bindings run the captures, through `velmora --capture`.
class DesktopKeyBindings : public HotkeyService {
public:
    bool RegisterHotKey(int32_t, int32_t, int32_t) override { return false; }
    void UnregisterHotKey(int32_t) override {}
    void SetHandler(Handler) override {}
    bool GrabsKeys() const override { return false; }
};

std::unique_ptr<WindowInformation> CompositorWindows()
{
    const char* swaySocket = std::getenv("SWAYSOCK");
    if (swaySocket != nullptr && *swaySocket != '\0') {
        return std::make_unique<SwayWindows>(swaySocket);
    }
    return std::make_unique<NoWindowInformation>();
}

}  // namespace

struct WaylandPlatform::Parts {
    std::unique_ptr<WaylandScreen> screen;
    WaylandScreenGrabber grabber;
    WaylandSystemSound sound;
    DesktopKeyBindings hotkeys;

    explicit Parts(std::unique_ptr<WaylandScreen> connected)
        : screen(std::move(connected)), grabber(*screen, CompositorWindows())
    {
    }
};

std::unique_ptr<WaylandPlatform> WaylandPlatform::Open()
{
    return std::unique_ptr<WaylandPlatform>(new WaylandPlatform(std::make_unique<Parts>(WaylandScreen::Connect())));
}

WaylandPlatform::WaylandPlatform(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WaylandPlatform::~WaylandPlatform() = default;

ScreenGrabber& WaylandPlatform::Grabber()
{
    return parts_->grabber;
}

SystemSound& WaylandPlatform::Sound()
{
    return parts_->sound;
}

HotkeyService& WaylandPlatform::Hotkeys()
{
    return parts_->hotkeys;
}

std::string WaylandPlatform::CaptureProblem() const
{
    return parts_->screen->CaptureProblem();
}

}  // namespace velmora
