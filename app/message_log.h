#pragma once

#include <string>

#include "platform/message_boxes.h"

namespace velmora {

// Shows boxes through another MessageBoxes and, when the environment names a
// file in VELMORA_MESSAGE_LOG, first appends each one to it as
// "caption|icon|text" ending in a form feed: what scripts and the end-to-end
// tests read to learn what the program told its user.
class LoggedMessageBoxes : public MessageBoxes {
public:
    explicit LoggedMessageBoxes(MessageBoxes& shown);

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;

private:
    MessageBoxes& shown_;
    std::string logFile_;
};

}  // namespace velmora
