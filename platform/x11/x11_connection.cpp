/*
 * Opens a display, keeps its default screen and root window at hand, and closes it on destruction.
 * Atoms are remembered by name, so a repeated lookup costs no round trip to the server.
 */
#include "platform/x11/x11_connection.h"

#include "platform/platform_error.h"

namespace velmora {

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& displayName)
{
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        // Names the display that Xlib tried, also when it came from the environment.
        const std::string shown = XDisplayName(name);
        throw PlatformError(shown.empty() ? "DISPLAY が設定されていないため、ディスプレイを開けません"
                                          : "ディスプレイ \"" + shown + "\" を開けません");
    }
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display), screen_(DefaultScreen(display)), root_(RootWindow(display, screen_))
{
}

X11Connection::~X11Connection()
{
    XCloseDisplay(display_);
}

Atom X11Connection::AtomNamed(const std::string& name)
{
    auto known = atoms_.find(name);
    if (known != atoms_.end()) {
        return known->second;
    }
    // False creates the atom when the server does not know it yet.
    const Atom atom = XInternAtom(display_, name.c_str(), False);
    // A failed lookup is not remembered, so the next call asks again.
    if (atom != kNoWindow) {
        atoms_.emplace(name, atom);
    }
    return atom;
}

}  // namespace velmora
