#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>

#include "platform/geometry.h"

namespace velmora {

// The program's own GNOME Shell extension (platform/gnome/extension), over
// the session bus: the windows, their pictures, the capture keys and the
// clipboard, each target by its name (kCaptureTargetNames). Every call but
// Loaded throws PlatformError when the extension does not answer.
class ShellExtension : public QObject {
    Q_OBJECT

public:
    struct Picture {
        ScreenRect area;
        QImage image;
    };
    struct KeyBinding {
        bool bound = false;
        // The GNOME setting ("schema key") that keeps the key for GNOME
        // itself; empty when none does.
        std::string holder;
    };
    using ActivationHandler = std::function<void(const std::string& target)>;

    explicit ShellExtension(QDBusConnection bus);

    // Whether the shell has loaded the extension: its name is on the bus.
    static bool Loaded(QDBusConnection& bus);
    // The program the loaded extension answers where it refuses this one;
    // nothing where it answers this one (or cannot be asked).
    static std::optional<std::string> AnsweredProgram(QDBusConnection& bus);
    // Whether the key presses reach the program.
    bool HearsPresses() const { return hearsPresses_; }

    ScreenRect ScreenArea();
    // The target as the screen shows it now; nothing when it has no window.
    std::optional<Picture> Capture(std::string_view target);
    KeyBinding BindKey(std::string_view target, const QString& accelerator);
    void UnbindKey(std::string_view target);
    void SetClipboard(const QByteArray& png);
    // Called from the event loop with the target of each key pressed.
    void SetActivationHandler(ActivationHandler handler);

private slots:
    void OnActivated(const QString& target);

private:
    QDBusConnection bus_;
    bool hearsPresses_ = false;
    ActivationHandler activated_;
};

}  // namespace velmora
