/*
 * Finds out how the GNOME Shell extension stands in this session and turns that into advice for
 * the user. ShellExtensionStatus narrows the answer in order: whether the shell is on the bus,
 * whether the extension's own name is, whether it answers this program, and only then what the
 * shell's extension list says. The `installed` flag matters only when that list does not know the
 * extension. ShellExtensionAdvice maps the result to a message or to an empty string.
 */
#include "platform/gnome/extension_state.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include "platform/gnome/shell_extension.h"
#include "platform/gnome/shell_extension_names.h"

namespace velmora {
namespace {

// The shell's ExtensionState values of GetExtensionInfo's "state".
constexpr int kShellEnabled = 1;
constexpr int kShellDisabled = 2;
constexpr int kShellInitialized = 6;

const std::string kEnableCommand = "gnome-extensions enable " VELMORA_SHELL_EXTENSION_UUID;

// The user's folder comes first, then the system's; an unset or empty variable falls back to its
// default. Relative entries are dropped, so XDG_DATA_DIRS="/a::b:/usr/share" yields /a and
// /usr/share.
std::vector<std::filesystem::path> DataFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr && *home == '/') {
        folders.emplace_back(home);
    } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
        folders.emplace_back(std::filesystem::path(user) / ".local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty() && folder.front() == '/') {
            folders.emplace_back(folder);
        }
    }
    return folders;
}

}  // namespace

bool ShellExtensionInstalled()
{
    for (const std::filesystem::path& folder : DataFolders()) {
        // With an error_code, a folder that cannot be read does not throw; it counts as not
        // holding the extension.
        std::error_code error;
        if (std::filesystem::exists(folder / "gnome-shell/extensions" / VELMORA_SHELL_EXTENSION_UUID / "metadata.json",
                                    error)) {
            return true;
        }
    }
    return false;
}

ExtensionStatus ShellExtensionStatus(QDBusConnection& bus, bool installed)
{
    // The interface is null when there is no connection to the bus, which counts as no shell.
    const QDBusConnectionInterface* interface = bus.interface();
    if (interface == nullptr || !interface->isServiceRegistered("org.gnome.Shell").value()) {
        return {ExtensionState::NoShell, {}};
    }
    if (ShellExtension::Loaded(bus)) {
        if (const std::optional<std::string> answered = ShellExtension::AnsweredProgram(bus)) {
            return {ExtensionState::Refused, *answered};
        }
        return {ExtensionState::Loaded, {}};
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                       "org.gnome.Shell.Extensions", "GetExtensionInfo");
    call << QString(VELMORA_SHELL_EXTENSION_UUID);
    // Blocks for at most 5 seconds; a timeout or an error reply ends as Failed with the bus's
    // message.
    const QDBusReply<QVariantMap> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid()) {
        return {ExtensionState::Failed, reply.error().message().toStdString()};
    }
    const QVariantMap info = reply.value();
    if (info.isEmpty()) {
        // A shell loads only the extensions there at its start.
        return {installed ? ExtensionState::NotLoaded : ExtensionState::Absent, {}};
    }
    // Read as a double and cut to an int, so 2.0 matches kShellDisabled.
    const int state = static_cast<int>(info.value("state").toDouble());
    if (state == kShellDisabled || state == kShellInitialized) {
        return {ExtensionState::Disabled, {}};
    }
    // Enabled but not on the bus: its start failed, as an error or an outdated one does.
    const QString error = info.value("error").toString();
    // The shell's own error text wins. The fixed text stands in only when that is empty and the
    // state is 1; another state without an error gives an empty reason.
    return {ExtensionState::Failed,
            (error.isEmpty() && state == kShellEnabled ? QString("有効ですがバスに現れません") : error).toStdString()};
}

std::string ShellExtensionAdvice(const ExtensionStatus& status)
{
    const std::string name = "GNOME Shell の拡張機能 " VELMORA_SHELL_EXTENSION_UUID;
    switch (status.state) {
    case ExtensionState::Disabled:
        return name + " を有効にしてから (" + kEnableCommand + "、または「拡張機能」アプリ)、Velmora を起動し直してください";
    case ExtensionState::NotLoaded:
        return name + " はこのログインの後にインストールされました: " + kEnableCommand +
               " で有効にして、ログインし直すと読み込まれます";
    case ExtensionState::Failed:
        return name + " が動いていません: " + status.error;
    case ExtensionState::Refused:
        return name + " はインストールされた " + status.error + " にだけ答えます。そちらを起動してください";
    case ExtensionState::NoShell:
    case ExtensionState::Loaded:
    case ExtensionState::Absent:
        break;
    }
    return {};
}

}  // namespace velmora
