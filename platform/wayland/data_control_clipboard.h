#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace velmora {

// The clipboard through the compositor's data-control protocol
// (zwlr_data_control_manager_v1: sway and the other wlroots compositors,
// KWin), on a connection of its own: the capture becomes the selection
// whichever window has the focus, which the core protocol allows only the
// focused window's program. Other programs' pastes are served from the event
// loop, each at the pace its reader takes the bytes, offered in the types Qt
// offers an image in on X11.
class DataControlClipboard : public Clipboard {
public:
    // nullptr where the compositor offers no data-control or no seat. Needs
    // no Qt application. Throws PlatformError when there is no compositor or
    // it does not answer within WaylandScreen::kAnswerTime.
    static std::unique_ptr<DataControlClipboard> Connect();
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    // Needs the Qt application. Throws PlatformError when the connection to
    // the compositor is lost.
    void SetImage(const QImage& image) override;

private:
    struct Connection;
    explicit DataControlClipboard(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace velmora
