#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_notifications.h"

namespace velmora::fakes {

// A notification server that records what it is asked to show and answers
// only when the test says so, in the order it was asked, giving new ids from
// 1; the test plays the user through the handlers it was given.
class FakeDesktopNotifications : public DesktopNotifications {
public:
    struct Shown {
        DesktopNotification notification;
        uint32_t replacesId;
    };

    // What the answers give, as they stand when the answer is given.
    std::vector<std::string> capabilities{"actions", "body"};
    // Not empty: every answer is this failure instead, as without a server.
    std::string failure;
    // What it was asked to show, answered or not.
    std::vector<Shown> shown;
    int32_t capabilityAsks = 0;
    Handlers handlers;

    void AskCapabilities() override
    {
        ++capabilityAsks;
        unanswered_.push_back([this] { Answer(handlers.capabilitiesGiven, capabilities); });
    }

    void Notify(const DesktopNotification& notification, uint32_t replacesId) override
    {
        shown.push_back({notification, replacesId});
        unanswered_.push_back([this, replacesId] { Answer(handlers.shown, replacesId != 0 ? replacesId : nextId_++); });
    }

    void SetHandlers(Handlers given) override { handlers = std::move(given); }

    size_t Unanswered() const { return unanswered_.size(); }

    // Answers the first call not answered yet.
    void AnswerNext()
    {
        const std::function<void()> answer = std::move(unanswered_.front());
        unanswered_.pop_front();
        answer();
    }

    // Answers the calls asked so far and those that their answers bring, as a prompt server would.
    void AnswerAll()
    {
        while (!unanswered_.empty()) {
            AnswerNext();
        }
    }

private:
    template <typename Handler, typename Value>
    void Answer(const Handler& handler, const Value& value)
    {
        if (!failure.empty()) {
            handlers.failed(failure);
        } else {
            handler(value);
        }
    }

    std::deque<std::function<void()>> unanswered_;
    uint32_t nextId_ = 1;
};

}  // namespace velmora::fakes
