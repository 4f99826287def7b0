#pragma once

class QWidget;

namespace velmora {

// Drawing the user's eye to one of the program's windows, as the desktop shows
// it: a blinking caption, a marked task-bar entry.
class WindowAttention {
public:
    virtual ~WindowAttention() = default;

    // One beat of a flash. A desktop that shows attention in its own rhythm
    // takes the first beat and lets the later ones pass.
    virtual void Demand(const QWidget& window) = 0;
    // The window's normal look again; returns once the desktop has taken the
    // request back, so that the window may go right after.
    virtual void Withdraw(const QWidget& window) = 0;
    // Makes the shown window the active one, for the user who asked for it
    // just now (another start of the program).
    virtual void Activate(QWidget& window) = 0;
};

}  // namespace velmora
