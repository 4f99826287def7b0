/*
 * Turns exceptions into text for the user and shows error text in a message box.
 */
#include "platform/message_boxes.h"

#include <iostream>
#include <new>

#include "platform/platform_error.h"

namespace velmora {

std::string WithFullStop(const std::string& message)
{
    // Only the last byte is compared: "!" (0x21) stays, "?" (0x3F) gets a full stop. Without the
    // cast, UTF-8 bytes such as 0x82 could be negative and pass as smaller than ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') {
        return message;
    }
    return message + ".";
}

std::string UserMessageOf(const std::exception& error)
{
    if (dynamic_cast<const PlatformError*>(&error) != nullptr) {
        return error.what();
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "システム リソースが足りません";
    }
    std::cerr << "velmora: " << error.what() << '\n';
    return "予期しないエラーが発生しました";
}

void ShowError(MessageBoxes& boxes, const std::string& message)
{
    boxes.ShowMessage(WithFullStop(message), "Velmora", MessageIcon::Error);
}

}  // namespace velmora
