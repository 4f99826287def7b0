#include "platform/x11/x11_platform.h"

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_screen_grabber.h"
#include "platform/x11/x11_system_sound.h"

namespace velmora {

struct X11Platform::Parts {
    // Declared first: the connection outlives every back end on it.
    std::unique_ptr<X11Connection> connection;
    X11ScreenGrabber grabber;
    X11SystemSound sound;
    std::unique_ptr<X11HotkeyService> hotkeys;

    Parts(std::unique_ptr<X11Connection> opened, bool useSharedMemory)
        : connection(std::move(opened)), grabber(*connection, useSharedMemory), sound(*connection)
    {
    }
};

std::unique_ptr<X11Platform> X11Platform::Open(const X11Options& options)
{
    auto parts = std::make_unique<Parts>(X11Connection::Open(options.displayName), options.useSharedMemory);
    return std::unique_ptr<X11Platform>(new X11Platform(std::move(parts)));
}

X11Platform::X11Platform(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

X11Platform::~X11Platform() = default;

ScreenGrabber& X11Platform::Grabber()
{
    return parts_->grabber;
}

SystemSound& X11Platform::Sound()
{
    return parts_->sound;
}

HotkeyService& X11Platform::Hotkeys()
{
    if (!parts_->hotkeys) {
        parts_->hotkeys = std::make_unique<X11HotkeyService>(*parts_->connection);
    }
    return *parts_->hotkeys;
}

std::string X11Platform::CaptureProblem() const
{
    return {};
}

}  // namespace velmora
