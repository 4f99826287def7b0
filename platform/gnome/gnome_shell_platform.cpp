/*
 * Chooses, service by service, between the GNOME Shell extension and the session's own back ends.
 * The choice rests on a status found once and kept, so an extension enabled later is not noticed
 * by this object. Screen, clipboard and hotkeys share one ShellExtension, built only when the
 * status is Loaded.
 */
#include "platform/gnome/gnome_shell_platform.h"

#include <QDBusConnection>

#include "platform/gnome/advised_screen_capture.h"
#include "platform/gnome/shell_extension.h"
#include "platform/gnome/shell_extension_clipboard.h"
#include "platform/gnome/shell_extension_hotkeys.h"
#include "platform/gnome/shell_extension_screen_capture.h"

namespace velmora {

struct GnomeShellPlatform::Parts {
    // Must stay first: the three back ends keep a reference to it, and members are built in this
    // order and destroyed in reverse.
    ShellExtension extension{QDBusConnection::sessionBus()};
    ShellExtensionScreenCapture screen{extension};
    ShellExtensionHotkeys hotkeys{extension};
    ShellExtensionClipboard clipboard{extension};
};

GnomeShellPlatform::GnomeShellPlatform(std::unique_ptr<Platform> session) : PlatformOverlay(std::move(session)) {}

// Defined here, where Parts is complete, as unique_ptr needs to delete it.
GnomeShellPlatform::~GnomeShellPlatform() = default;

const ExtensionStatus& GnomeShellPlatform::Status()
{
    if (!status_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        status_ = ShellExtensionStatus(bus, ShellExtensionInstalled());
    }
    return *status_;
}

GnomeShellPlatform::Parts& GnomeShellPlatform::ExtensionParts()
{
    if (!parts_) {
        parts_ = std::make_unique<Parts>();
    }
    return *parts_;
}

ScreenCapture& GnomeShellPlatform::Screen()
{
    if (Status().state == ExtensionState::Loaded) {
        return ExtensionParts().screen;
    }
    if (const std::string advice = ShellExtensionAdvice(Status()); !advice.empty()) {
        if (!advisedScreen_) {
            // The advice is fixed at the first call, which is enough because the status does not
            // change once found.
            advisedScreen_ = std::make_unique<AdvisedScreenCapture>(Session().Screen(), advice);
        }
        return *advisedScreen_;
    }
    return Session().Screen();
}

Clipboard& GnomeShellPlatform::SystemClipboard()
{
    if (Status().state == ExtensionState::Loaded) {
        return ExtensionParts().clipboard;
    }
    return Session().SystemClipboard();
}

HotkeyService& GnomeShellPlatform::Hotkeys()
{
    if (Status().state == ExtensionState::Loaded) {
        return ExtensionParts().hotkeys;
    }
    return Session().Hotkeys();
}

}  // namespace velmora
