#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_notifications.h"
#include "platform/platform_error.h"

namespace velmora::fakes {

// A notification server that records what it is asked to show and gives new
// ids from 1; the test plays the user through the handlers it was given.
class FakeDesktopNotifications : public DesktopNotifications {
public:
    struct Shown {
        DesktopNotification notification;
        uint32_t replacesId;
    };

    std::vector<std::string> capabilities{"actions", "body"};
    // Not empty: every call fails with this reason, as without a server.
    std::string failure;
    std::vector<Shown> shown;
    Handlers handlers;

    std::vector<std::string> Capabilities() override
    {
        FailWhenAsked();
        return capabilities;
    }

    uint32_t Notify(const DesktopNotification& notification, uint32_t replacesId) override
    {
        FailWhenAsked();
        shown.push_back({notification, replacesId});
        return replacesId != 0 ? replacesId : nextId_++;
    }

    void SetHandlers(Handlers given) override { handlers = std::move(given); }

private:
    void FailWhenAsked() const
    {
        if (!failure.empty()) {
            throw PlatformError(failure);
        }
    }

    uint32_t nextId_ = 1;
};

}  // namespace velmora::fakes
