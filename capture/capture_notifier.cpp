/*
 * Shows saved captures in one desktop notification, with one exchange with the server under way at
 * a time. Notify adds to waiting_; Send moves that to sent_ and asks for the capabilities,
 * CapabilitiesGiven builds and posts the notification, and Shown or Failed ends the exchange and
 * starts the next if captures have come meanwhile. The steps after Send run as handlers that the
 * constructor registers, and calling_ keeps a second exchange from starting between them.
 */
#include "capture/capture_notifier.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "launch/exec_line.h"

namespace velmora {
namespace {

constexpr char kOpenAction[] = "open";
constexpr char kOpenFolderAction[] = "open-folder";

bool Lists(const std::vector<std::string>& capabilities, const std::string& capability)
{
    return std::find(capabilities.begin(), capabilities.end(), capability) != capabilities.end();
}

// The name as a server that reads markup in the body shows it, letter for letter.
std::string EscapedMarkup(const std::string& text)
{
    // Going byte by byte cannot split a character: in UTF-8 these three bytes never occur inside a
    // longer one.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string Summary(int32_t captures)
{
    const std::string summary = "キャプチャを保存しました";
    return captures > 1 ? summary + " (" + std::to_string(captures) + " 件)" : summary;
}

}  // namespace

CaptureNotifier::CaptureNotifier(DesktopNotifications& notifications, FileOpener& opener,
                                 FailureDisplay showFailure)
    : notifications_(notifications), opener_(opener), showFailure_(std::move(showFailure))
{
    // The handlers hold this object's address, which is why it cannot be copied and why the
    // destructor takes them off again.
    notifications_.SetHandlers(
        {[this](const std::vector<std::string>& capabilities) { CapabilitiesGiven(capabilities); },
         [this](uint32_t id) { Shown(id); }, [this](const std::string& reason) { Failed(reason); },
         [this](uint32_t id, const std::string& key) { ActionInvoked(id, key); }, [this](uint32_t id) { Closed(id); }});
}

CaptureNotifier::~CaptureNotifier()
{
    notifications_.SetHandlers({});
}

void CaptureNotifier::Notify(const SavedCapture& saved)
{
    // The count adds up while path and name are replaced: three captures during one exchange leave
    // a count of 3 and the third one's file.
    waiting_ = {waiting_.count + 1, saved.path, saved.name};
    if (!calling_) {
        Send();
    }
}

void CaptureNotifier::Send()
{
    calling_ = true;
    sent_ = std::exchange(waiting_, {});
    notifications_.AskCapabilities();
}

void CaptureNotifier::CapabilitiesGiven(const std::vector<std::string>& capabilities)
{
    // The summary counts what is already shown as well: 2 shown and 3 sent make 5.
    DesktopNotification notification{Summary(shownCaptures_ + sent_.count),
                                     Lists(capabilities, "body-markup") ? EscapedMarkup(sent_.name) : sent_.name,
                                     FileUri(sent_.path),
                                     {}};
    if (Lists(capabilities, "actions")) {
        notification.actions = {{kOpenAction, "開く"}, {kOpenFolderAction, "フォルダを開く"}};
    }
    // Taken before the count below grows, or the id of a notification already closed would be
    // sent. An id of 0 asks the server for a new notification.
    const uint32_t replacesId = shownCaptures_ > 0 ? shownId_ : 0;
    shownCaptures_ += sent_.count;
    notifications_.Notify(notification, replacesId);
}

void CaptureNotifier::Shown(uint32_t id)
{
    // Stored before Send, so that the next exchange replaces this very notification.
    shownId_ = id;
    shownPath_ = sent_.path;
    calling_ = false;
    if (waiting_.count > 0) {
        Send();
    }
}

void CaptureNotifier::Failed(const std::string& reason)
{
    // The captures in sent_ are not sent again; those waiting go out as a new notification with a
    // count of their own.
    calling_ = false;
    // A server started anew knows nothing of the last notification.
    shownCaptures_ = 0;
    if (waiting_.count > 0) {
        Send();
    }
    // Last: the message's box runs an event loop, in which more captures may come.
    if (!std::exchange(failureTold_, true)) {
        showFailure_("キャプチャ後の通知を表示できません: " + reason + "\nキャプチャしたファイルは保存されています");
    }
}

void CaptureNotifier::ActionInvoked(uint32_t id, const std::string& key)
{
    // The server's signals can also concern other notifications, and before the first one shown
    // there is no path to open.
    if (id != shownId_ || shownPath_.empty()) {
        return;
    }
    if (key == kOpenAction) {
        opener_.Open(shownPath_);
    } else if (key == kOpenFolderAction) {
        opener_.OpenFolder(std::filesystem::path(shownPath_).parent_path().string());
    }
}

void CaptureNotifier::Closed(uint32_t id)
{
    // Only the count is reset. The id and path stay, so a button press reported after the closing
    // still finds its file.
    if (id == shownId_) {
        shownCaptures_ = 0;
    }
}

}  // namespace velmora
