#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/message_boxes.h"

namespace velmora::fakes {

// Records every box instead of showing it; onShow runs while the box would be open.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        shown.push_back({text, caption, icon});
        if (onShow) {
            onShow(shown.back());
        }
    }

    std::vector<Message> shown;
    std::function<void(const Message&)> onShow;
};

}  // namespace velmora::fakes
