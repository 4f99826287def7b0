#pragma once

#include <functional>
#include <memory>

struct _XDisplay;
union _XEvent;

namespace velmora {

// Hands the events of one X connection to a listener from whichever Qt event
// loop runs (the main loop, a dialog's, a message box's), without a thread.
// The watch ends with the pump or with the Qt application, whichever goes first.
class X11EventPump {
public:
    using Listener = std::function<void(_XEvent& event)>;

    // Needs the Qt application.
    X11EventPump(_XDisplay* display, Listener listener);
    ~X11EventPump();
    X11EventPump(const X11EventPump&) = delete;
    X11EventPump& operator=(const X11EventPump&) = delete;

    // Runs the action from the event loop, after the current event; dropped
    // when the pump or the application ends first.
    void Post(std::function<void()> action);
    // Hands over every event that has arrived, without waiting for more.
    void Drain();

private:
    struct Watch;

    _XDisplay* display_;
    Listener listener_;
    std::unique_ptr<Watch> watch_;
};

}  // namespace velmora
