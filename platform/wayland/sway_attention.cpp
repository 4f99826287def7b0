/*
 * Marks this process's windows urgent with a sway command and takes the mark back the same way.
 * Demand and Withdraw share demanded_, so SetUrgent runs only when that flag changes. The flag
 * turns before the command goes out, so a command that failed or was refused is reported once and
 * not sent again on the next beat.
 */
#include "platform/wayland/sway_attention.h"

#include <unistd.h>

#include <iostream>
#include <utility>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// RUN_COMMAND's answer: one result per command, each with its success.
bool AllSucceeded(const std::string& reply)
{
    const QJsonDocument results = QJsonDocument::fromJson(QByteArray::fromStdString(reply));
    // Text that is no JSON parses to a document that is no array, so it counts as a failure too.
    if (!results.isArray() || results.array().isEmpty()) {
        return false;
    }
    for (const QJsonValue result : results.array()) {
        if (!result.toObject().value("success").toBool()) {
            return false;
        }
    }
    return true;
}

}  // namespace

SwayAttention::SwayAttention(std::string socketPath) : ipc_(std::move(socketPath)) {}

void SwayAttention::Demand(const QWidget&)
{
    if (!demanded_) {
        demanded_ = true;
        SetUrgent(true);
    }
}

void SwayAttention::Withdraw(const QWidget&)
{
    if (demanded_) {
        demanded_ = false;
        SetUrgent(false);
    }
}

void SwayAttention::SetUrgent(bool urgent)
{
    // Process 4711 sends "[pid=4711] urgent enable".
    const std::string command =
        "[pid=" + std::to_string(getpid()) + "] urgent " + (urgent ? "enable" : "disable");
    try {
        const std::string reply = ipc_.Request(SwayIpc::kRunCommand, command);
        if (!AllSucceeded(reply)) {
            std::cerr << "velmora: sway did not take \"" << command << "\": " << reply << '\n';
        }
    } catch (const PlatformError& error) {
        std::cerr << "velmora: " << error.what() << '\n';
    }
}

}  // namespace velmora
