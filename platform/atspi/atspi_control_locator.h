#pragma once

#include <chrono>
#include <optional>

#include <QDBusConnection>

#include "platform/atspi/control_locator.h"

namespace velmora {

// The control under a point as the applications on the accessibility bus
// (AT-SPI) tell it. The bus's address comes from the session bus, which
// starts no launcher for it: without one running, nothing is asked. The
// connection is kept from the first lookup on, and made anew once lost.
class AtspiControlLocator : public ControlLocator {
public:
    // deadline: the longest a whole lookup may keep the caller waiting.
    explicit AtspiControlLocator(std::chrono::milliseconds deadline);
    ~AtspiControlLocator() override;
    AtspiControlLocator(const AtspiControlLocator&) = delete;
    AtspiControlLocator& operator=(const AtspiControlLocator&) = delete;

    std::optional<ScreenRect> ControlAt(uint32_t processId, ScreenPoint point, const ScreenRect& window) override;
    // Connects to the accessibility bus ahead of the first lookup, where one
    // runs: the first press then costs no more than the others.
    void Prepare();

private:
    // The connection to the accessibility bus, nullopt where there is none.
    std::optional<QDBusConnection> Connection(std::chrono::steady_clock::time_point deadline);

    std::chrono::milliseconds deadline_;
    // A connection of the name was made: it is taken down before another is.
    bool madeConnection_ = false;
};

}  // namespace velmora
