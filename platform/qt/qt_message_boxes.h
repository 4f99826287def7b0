#pragma once

#include "platform/message_boxes.h"

namespace velmora {

// Message boxes as QMessageBox: modal, one OK button that Enter and Esc both press.
class QtMessageBoxes : public MessageBoxes {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
};

}  // namespace velmora
