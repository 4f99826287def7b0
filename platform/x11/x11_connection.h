#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/x11/x11_headers.h"

namespace velmora {

// The layer's own connection to the X server, apart from the toolkit's.
class X11Connection {
public:
    // displayName empty: $DISPLAY. Throws PlatformError "cannot open display ...".
    static std::unique_ptr<X11Connection> Open(const std::string& displayName);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* Get() const { return display_; }
    Window Root() const { return root_; }
    int Screen() const { return screen_; }
    Atom AtomNamed(const std::string& name);

private:
    explicit X11Connection(Display* display);

    Display* display_;
    int screen_;
    Window root_;
    std::map<std::string, Atom> atoms_;
};

}  // namespace velmora
