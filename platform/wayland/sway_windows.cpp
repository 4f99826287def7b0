/*
 * Asks sway for its layout tree and works out the rectangle of the window that has the focus.
 * FocusedWindow only fetches the JSON; FocusedWindowInTree does the rest on plain text, so it can
 * be run without a connection.
 */
#include "platform/wayland/sway_windows.h"

#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/platform_error.h"

namespace velmora {
namespace {

PlatformError LayoutError(const std::string& what)
{
    return PlatformError("sway の IPC でウィンドウを調べられません: " + what);
}

// Searches depth first, tiled children before floating ones, and stops at the first focused node.
// found is written only when the result is true.
bool FindFocused(const QJsonObject& node, QJsonObject& found)
{
    if (node.value("focused").toBool()) {
        found = node;
        return true;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (FindFocused(child.toObject(), found)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SwayWindows::SwayWindows(std::string socketPath) : ipc_(std::move(socketPath)) {}

std::optional<ScreenRect> SwayWindows::FocusedWindow()
{
    return FocusedWindowInTree(ipc_.Request(SwayIpc::kGetTree));
}

std::optional<ScreenRect> FocusedWindowInTree(const std::string& treeJson)
{
    QJsonParseError error{};
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(treeJson), &error);
    // Valid JSON that is no object, such as a list, ends here as well.
    if (!tree.isObject()) {
        throw LayoutError("レイアウトを読めません: " + error.errorString().toStdString());
    }
    QJsonObject focused;
    if (!FindFocused(tree.object(), focused)) {
        return std::nullopt;
    }
    // The focus on a workspace or an output: no window is active.
    const QString type = focused.value("type").toString();
    if (type != "con" && type != "floating_con") {
        return std::nullopt;
    }
    // The rectangle holds the borders; the title bar sits right above it.
    const QJsonObject rect = focused.value("rect").toObject();
    // A missing deco_rect gives 0. With y 30, height 500 and a title bar of 20, the result runs
    // from 10 to 530: only the top moves.
    const int32_t titleBar = focused.value("deco_rect").toObject().value("height").toInt();
    const int32_t left = rect.value("x").toInt();
    const int32_t top = rect.value("y").toInt();
    return ScreenRect{left, top - titleBar, left + rect.value("width").toInt(), top + rect.value("height").toInt()};
}

}  // namespace velmora
