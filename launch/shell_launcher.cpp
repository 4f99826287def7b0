#include "launch/shell_launcher.h"

#include "launch/associated_exe.h"
#include "platform/program_folder.h"

namespace velmora {

namespace {

std::string LaunchFailureDetail(int launchResult, const std::string& executable)
{
    switch (launchResult) {
    case launch_result::OutOfResources:
        return "アプリケーションを起動するためのメモリまたはリソースが足りません。";
    case launch_result::FileNotFound:
    case launch_result::PathNotFound:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' が見つかりません。";
    case launch_result::AccessDenied:
        return "ファイルタイプに関連付けられたアプリケーション '" + executable + "' にアクセスできません。";
    case launch_result::BadFormat:
        return "アプリケーションの実行ファイルは無効な形式です。";
    default:
        return {};
    }
}

}  // namespace

ShellLauncher::ShellLauncher(Collaborators collaborators) : collaborators_(collaborators) {}

bool ShellLauncher::RelShellExecute(const std::string& path)
{
    const std::string executable = GetAssociatedExe(collaborators_.classesRoot, path);
    if (executable.empty()) {
        ShowPlainMessage("'" + path + "' に関連付けられた" + "アプリケーションを取得できませんでした！");
        return false;
    }

    const int result = collaborators_.processLauncher.Launch({executable, path, ProgramFolder()});
    if (result > launch_result::FailureLimit) {
        return true;
    }
    ShowPlainMessage("'" + path + "'を起動できません！" + "\r\n\r\n" + LaunchFailureDetail(result, executable));
    return false;
}

void ShellLauncher::ShowPlainMessage(const std::string& text)
{
    collaborators_.messageBoxes.ShowMessage(text, "Velmora", MessageIcon::None);
}

}  // namespace velmora
