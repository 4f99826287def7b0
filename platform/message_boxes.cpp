#include "platform/message_boxes.h"

namespace velmora {

std::string WithFullStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') {
        return message;
    }
    return message + ".";
}

void ShowError(MessageBoxes& boxes, const std::string& message)
{
    boxes.ShowMessage(WithFullStop(message), "Velmora", MessageIcon::Error);
}

}  // namespace velmora
