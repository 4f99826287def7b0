#include "capture/capture_notifier.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "launch/exec_line.h"
#include "platform/message_boxes.h"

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

CaptureNotifier::CaptureNotifier(DesktopNotifications& notifications, FileOpener& opener)
    : notifications_(notifications), opener_(opener)
{
    notifications_.SetHandlers({[this](uint32_t id, const std::string& key) { ActionInvoked(id, key); },
                                [this](uint32_t id) { Closed(id); }});
}

CaptureNotifier::~CaptureNotifier()
{
    notifications_.SetHandlers({});
}

std::string CaptureNotifier::Notify(const SavedCapture& saved)
{
    try {
        const std::vector<std::string> capabilities = notifications_.Capabilities();
        DesktopNotification notification{Summary(shownCaptures_ + 1),
                                         Lists(capabilities, "body-markup") ? EscapedMarkup(saved.name) : saved.name,
                                         FileUri(saved.path),
                                         {}};
        if (Lists(capabilities, "actions")) {
            notification.actions = {{kOpenAction, "開く"}, {kOpenFolderAction, "フォルダを開く"}};
        }
        shownId_ = notifications_.Notify(notification, shownCaptures_ > 0 ? shownId_ : 0);
        shownPath_ = saved.path;
        ++shownCaptures_;
        return {};
    } catch (const std::exception& error) {
        // A server started anew knows nothing of the last notification.
        shownCaptures_ = 0;
        if (std::exchange(failureTold_, true)) {
            return {};
        }
        return "キャプチャ後の通知を表示できません: " + UserMessageOf(error) +
               "\nキャプチャしたファイルは保存されています";
    }
}

void CaptureNotifier::ActionInvoked(uint32_t id, const std::string& key)
{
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
    if (id == shownId_) {
        shownCaptures_ = 0;
    }
}

}  // namespace velmora
