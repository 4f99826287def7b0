/*
 * Sends the window manager an activation request over a short-lived second connection, which
 * closes itself on return. The request needs a server timestamp, so ServerTime provokes an event
 * on a throwaway window and reads the time from it before the message is sent.
 */
#include "platform/x11/x11_window_activation.h"

#include <memory>

namespace velmora {
namespace {

// The server's time now: a change of a property of a window made for the
// purpose comes back with it.
Time ServerTime(Display* display, Window root)
{
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window clock = XCreateWindow(display, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                       CWEventMask, &attributes);
    const Atom property = XInternAtom(display, "_VELMORA_SERVER_TIME", False);
    // Appending no items still raises a PropertyNotify. The window selected that event when it was
    // created; otherwise the wait below would never end.
    XChangeProperty(display, clock, property, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent event{};
    XWindowEvent(display, clock, PropertyChangeMask, &event);
    XDestroyWindow(display, clock);
    return event.xproperty.time;
}

}  // namespace

bool ActivateWindowNow(X11Connection& connection, Window window)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(DisplayString(connection.Get())),
                                                              XCloseDisplay);
    if (!display) {
        return false;
    }
    const Window root = DefaultRootWindow(display.get());
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;  // from an application
    message.xclient.data.l[1] = static_cast<long>(ServerTime(display.get(), root));
    // Sent to the root with these masks, the message reaches the client that redirects the root's
    // children, which is the window manager.
    XSendEvent(display.get(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync(display.get(), False);
    return true;
}

}  // namespace velmora
