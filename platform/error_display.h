#pragma once

#include <exception>

#include "platform/message_boxes.h"

namespace velmora {

// Runs an event handler; a failure stops it where it happened and its message
// is shown by the application's default error display. Handlers must not let
// exceptions reach the event loop. false when the handler failed.
template <typename Handler>
bool RunReportingErrors(MessageBoxes& boxes, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowError(boxes, UserMessageOf(error));
        return false;
    }
}

}  // namespace velmora
