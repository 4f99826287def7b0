#pragma once

#include <exception>
#include <string>

namespace velmora {

enum class MessageIcon { None, Error, Information };

// Modal message boxes; each returns once the user has closed the box.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // A box with the given caption, icon and one OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
};

// The application's default error display: caption "Velmora", error icon, and a
// full stop appended unless the text already ends in a character at or before ".".
void ShowError(MessageBoxes& boxes, const std::string& message);
std::string WithFullStop(const std::string& message);

// The text that tells the user of a failure: a platform or settings error's
// own text, the lack of memory as such, and for anything else (a fault of the
// program, whose English text goes to standard error) a general one.
std::string UserMessageOf(const std::exception& error);

}  // namespace velmora
