/*
 * Looks up the application for a path, leaves the start to OpenIn, and words the messages for a
 * start that failed. Both failure texts name the path and go through ShowPlainMessage, so they
 * share one title and show no icon.
 */
#include "launch/file_opener.h"

#include "launch/associated_application.h"

namespace velmora {

namespace {

std::string LaunchFailureDetail(LaunchOutcome outcome, const std::string& executable)
{
    switch (outcome) {
    case LaunchOutcome::OutOfResources:
        return "アプリケーションを起動するためのメモリまたはリソースが足りません。";
    case LaunchOutcome::FileNotFound:
    case LaunchOutcome::PathNotFound:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' が見つかりません。";
    case LaunchOutcome::AccessDenied:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' にアクセスできません。";
    case LaunchOutcome::BadFormat:
        return "アプリケーションの実行ファイルは無効な形式です。";
    // These outcomes have no detail to add, so the message ends after its first line.
    case LaunchOutcome::NoAssociation:
    case LaunchOutcome::OtherFailure:
    case LaunchOutcome::Started:
        break;
    }
    return {};
}

}  // namespace

FileOpener::FileOpener(Collaborators collaborators) : collaborators_(collaborators) {}

bool FileOpener::Open(const std::string& path)
{
    // An empty lookup is passed on too: OpenIn decides whether the file can be started without
    // one.
    return OpenIn(GetAssociatedApplication(collaborators_.mimeAssociations, path), path);
}

void FileOpener::ShowStartFailure(const std::string& path, LaunchOutcome outcome, const std::string& executable)
{
    ShowPlainMessage("'" + path + "'を起動できません！" + "\r\n\r\n" + LaunchFailureDetail(outcome, executable));
}

void FileOpener::ShowNoApplication(const std::string& path)
{
    ShowPlainMessage("'" + path + "' に関連付けられた" + "アプリケーションを取得できませんでした！");
}

void FileOpener::ShowPlainMessage(const std::string& text)
{
    collaborators_.messageBoxes.ShowMessage(text, "Velmora", MessageIcon::None);
}

}  // namespace velmora
