#include "platform/x11/x11_platform.h"

#include <QTimer>
#include <QWidget>

#include "platform/atspi/atspi_control_locator.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/x11/x11_attention.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_screen_capture.h"
#include "platform/x11/x11_system_sound.h"
#include "platform/x11/x11_window_activation.h"

namespace velmora {
namespace {

// Where the server offers MIT-SHM.
constexpr bool kUseSharedMemory = true;
// The longest a capture under the mouse waits for the applications to tell
// their control there: a press shows its capture at once all the same.
constexpr std::chrono::milliseconds kControlLookupDeadline{100};

// The program's windows are the toolkit's, whose native windows are X windows
// of the same server.
class X11WindowAttention : public WindowAttention {
public:
    explicit X11WindowAttention(X11Connection& connection) : connection_(connection), attention_(connection) {}

    void Demand(const QWidget& window) override { attention_.Request(static_cast<Window>(window.winId())); }
    void Withdraw(const QWidget& window) override { attention_.Withdraw(static_cast<Window>(window.winId())); }
    void Activate(QWidget& window) override
    {
        if (!ActivateWindowNow(connection_, static_cast<Window>(window.winId()))) {
            window.activateWindow();
        }
    }

private:
    X11Connection& connection_;
    X11Attention attention_;
};

}  // namespace

struct X11Platform::Parts {
    // Declared first: the connection outlives every back end on it.
    std::unique_ptr<X11Connection> connection;
    AtspiControlLocator controls;
    X11ScreenCapture screen;
    X11WindowAttention attention;
    X11SystemSound sound;
    QtClipboard clipboard;
    std::unique_ptr<X11HotkeyService> hotkeys;

    explicit Parts(std::unique_ptr<X11Connection> opened)
        : connection(std::move(opened)), controls(kControlLookupDeadline),
          screen(*connection, kUseSharedMemory, controls), attention(*connection),
          sound(*connection)
    {
    }
};

std::unique_ptr<X11Platform> X11Platform::Open(const X11Options& options)
{
    auto parts = std::make_unique<Parts>(X11Connection::Open(options.displayName));
    return std::unique_ptr<X11Platform>(new X11Platform(std::move(parts)));
}

X11Platform::X11Platform(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

X11Platform::~X11Platform() = default;

ScreenCapture& X11Platform::Screen()
{
    return parts_->screen;
}

WindowAttention& X11Platform::Attention()
{
    return parts_->attention;
}

SystemSound& X11Platform::Sound()
{
    return parts_->sound;
}

Clipboard& X11Platform::SystemClipboard()
{
    return parts_->clipboard;
}

void X11Platform::MainWindowShown()
{
    // Once the window has been drawn.
    QTimer::singleShot(0, [this] { parts_->controls.Prepare(); });
}

HotkeyService& X11Platform::Hotkeys()
{
    if (!parts_->hotkeys) {
        parts_->hotkeys = std::make_unique<X11HotkeyService>(*parts_->connection);
    }
    return *parts_->hotkeys;
}

}  // namespace velmora
