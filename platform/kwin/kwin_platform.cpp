/*
 * Chooses between KWin's services and those of the wrapped session, by whether KWin's name is on
 * the session bus. Each KWin service is made at its first use and then kept, so later calls return
 * the same object.
 */
#include "platform/kwin/kwin_platform.h"

#include <string_view>
#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "capture/capture_target.h"
#include "platform/kwin/kglobalaccel_hotkeys.h"
#include "platform/kwin/kwin_screen_capture.h"

namespace velmora {
namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The captures, as actions of the program's kglobalaccel component.
std::vector<KGlobalAccelAction> CaptureActions()
{
    std::vector<KGlobalAccelAction> actions;
    for (const auto& [target, name] : kCaptureTargetNames) {
        // The id is the target's own number, so the id of a press can be cast back to its
        // CaptureTarget.
        actions.push_back({static_cast<int32_t>(target), Text(name), Text(CaptureTargetTitle(target))});
    }
    return actions;
}

}  // namespace

KWinPlatform::KWinPlatform(std::unique_ptr<Platform> session) : PlatformOverlay(std::move(session)) {}

// Defined here, where the two services are complete types, as their unique_ptrs need for deletion.
KWinPlatform::~KWinPlatform() = default;

bool KWinPlatform::KWinRuns()
{
    if (!kwinRuns_) {
        const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        // Without a session bus the interface is null, and a failed query reads as false; both
        // select the session's services. The answer is kept either way, so a KWin that starts
        // later goes unnoticed.
        kwinRuns_ = bus != nullptr && bus->isServiceRegistered("org.kde.KWin").value();
    }
    return *kwinRuns_;
}

ScreenCapture& KWinPlatform::Screen()
{
    if (!KWinRuns()) {
        return Session().Screen();
    }
    if (!screen_) {
        screen_ = std::make_unique<KWinScreenCapture>(Session().Screen(), QDBusConnection::sessionBus());
    }
    return *screen_;
}

HotkeyService& KWinPlatform::Hotkeys()
{
    if (!KWinRuns()) {
        return Session().Hotkeys();
    }
    if (!hotkeys_) {
        hotkeys_ = std::make_unique<KGlobalAccelHotkeys>(QDBusConnection::sessionBus(), CaptureActions());
    }
    return *hotkeys_;
}

}  // namespace velmora
