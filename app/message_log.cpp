/*
 * Writes each message to an optional log file, then passes it unchanged to the wrapped message
 * boxes, which must outlive this object.
 */
#include "app/message_log.h"

#include <cstdlib>
#include <fstream>

namespace velmora {
namespace {

const char* IconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Information:
        return "information";
    case MessageIcon::None:
        break;
    }
    return "none";
}

}  // namespace

LoggedMessageBoxes::LoggedMessageBoxes(MessageBoxes& shown) : shown_(shown)
{
    // Read once here; an unset variable leaves logFile_ empty, which turns logging off.
    if (const char* file = std::getenv("VELMORA_MESSAGE_LOG")) {
        logFile_ = file;
    }
}

void LoggedMessageBoxes::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon)
{
    if (!logFile_.empty()) {
        // The temporary stream closes before the box is shown; a file that cannot be opened raises
        // no exception.
        std::ofstream(logFile_, std::ios::app) << caption << '|' << IconName(icon) << '|' << text << '\f'
                                               << std::flush;
    }
    shown_.ShowMessage(text, caption, icon);
}

}  // namespace velmora
