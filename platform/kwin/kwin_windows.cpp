/*
 * Learns the places of windows and outputs from a script that KWin runs and that answers over the
 * session bus in JSON. Read writes the script to a temporary file, has KWin load and run it, waits
 * in an event loop for Report, unloads the script and parses the answer. token_ ties an answer to
 * its question, report_ holds the answer, and plugin_ is the name by which the script is unloaded.
 * All waits are taken from one deadline.
 */
#include "platform/kwin/kwin_windows.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTimer>

#include "platform/kwin/kwin_windows_script.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

const char kKWin[] = "org.kde.KWin";
const char kPath[] = "/net/halvane/Velmora/KWinWindows";
const char kInterface[] = "net.halvane.Velmora.KWinWindows";

PlatformError Malformed()
{
    return PlatformError("KWin のスクリプトが読み取れない答えを返しました");
}

// [x, y, width, height], each edge on the nearest whole unit.
ScreenRect RectOf(const QJsonValue& value)
{
    const QJsonArray numbers = value.toArray();
    // A value that is no array reads as an empty one and fails the size test. The limit of 1e9
    // keeps the sums below at 2e9 or less, which still fits an int32_t.
    if (numbers.size() != 4 || std::any_of(numbers.begin(), numbers.end(), [](const QJsonValue& number) {
            return !number.isDouble() || !std::isfinite(number.toDouble()) || std::abs(number.toDouble()) > 1e9;
        })) {
        throw Malformed();
    }
    const double x = numbers[0].toDouble();
    const double y = numbers[1].toDouble();
    // The edges are rounded, not the size: x = 10.4 with width 20.3 gives 10 to 31. Rectangles
    // that share an edge therefore still share it after rounding.
    const ScreenRect rect{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)),
                          static_cast<int32_t>(std::lround(x + numbers[2].toDouble())),
                          static_cast<int32_t>(std::lround(y + numbers[3].toDouble()))};
    if (rect.Width() < 0 || rect.Height() < 0) {
        throw Malformed();
    }
    return rect;
}

std::optional<ScreenRect> WindowOf(const QJsonObject& report, const char* key)
{
    const QJsonValue value = report.value(key);
    // The script sends null where there is no such window. Anything else has to be a rectangle.
    if (value.isNull()) {
        return std::nullopt;
    }
    return RectOf(value);
}

QDBusMessage Scripting(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKWin, "/Scripting", "org.kde.kwin.Scripting", method);
    call.setArguments(arguments);
    return call;
}

}  // namespace

KWinWindowsReport KWinWindowsReportOf(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject report = document.object();
    // Looked at first, since a report of failure need not have the other entries. Unreadable JSON
    // gives an empty object, passes this test and is rejected by the next.
    if (report.contains("error")) {
        throw PlatformError("KWin のスクリプトが失敗しました: " + report.value("error").toString().toStdString());
    }
    if (!document.isObject() || !report.value("outputs").isArray() || !report.contains("active") ||
        !report.contains("pointer")) {
        throw Malformed();
    }
    KWinWindowsReport windows{WindowOf(report, "active"), WindowOf(report, "pointer"), {}};
    for (const QJsonValue output : report.value("outputs").toArray()) {
        windows.outputs.push_back(RectOf(output));
    }
    return windows;
}

// The process id in the script's name keeps two running instances from unloading each other's
// script. A path takes one object per connection, so a second KWinWindows on the same bus is not
// exported, and its Read throws.
KWinWindows::KWinWindows(QDBusConnection bus)
    : bus_(std::move(bus)),
      plugin_(QString("velmora-windows-%1").arg(getpid())),
      exported_(bus_.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots))
{
}

KWinWindows::~KWinWindows()
{
    // Without this test, an object whose registration failed could take away the one that does
    // hold the path.
    if (exported_) {
        bus_.unregisterObject(kPath);
    }
}

void KWinWindows::Report(const QString& token, const QString& report)
{
    // A late answer to a question that timed out carries an old token and is dropped, as is a
    // second answer to the current one.
    if (token == token_ && !report_) {
        report_ = report;
        emit reported();
    }
}

bool KWinWindows::Unload(int milliseconds)
{
    const QDBusMessage reply = bus_.call(Scripting("unloadScript", {plugin_}), QDBus::Block, milliseconds);
    // True means that KWin answered, not that a script was loaded under the name.
    return reply.type() == QDBusMessage::ReplyMessage;
}

KWinWindowsReport KWinWindows::Read()
{
    if (!exported_) {
        throw PlatformError("セッションバスに接続できないため、KWin にウィンドウを尋ねられません");
    }
    // Every step's wait comes out of the question's time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
    const auto left = [deadline] {
        // Rounded up and never below 1, because D-Bus takes -1 as its own, much longer default.
        // Once the time is over, each remaining step still gets one millisecond.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<int64_t>(rest.count(), 1));
    };
    token_ = QString::number(QRandomGenerator::system()->generate64(), 16);
    report_.reset();
    QTemporaryFile script(QDir::tempPath() + "/velmora-kwin-XXXXXX.js");
    if (!script.open()) {
        throw PlatformError("KWin に渡すスクリプトを用意できません");
    }
    // The script answers to this connection's unique bus name, so the program needs no registered
    // name of its own.
    const QString text = QString::fromUtf8(kKWinWindowsScript)
                             .replace("@SERVICE@", bus_.baseService())
                             .replace("@PATH@", kPath)
                             .replace("@INTERFACE@", kInterface)
                             .replace("@TOKEN@", token_);
    // KWin opens the file by name from its own process, so the text must have left the buffer
    // before the script is run. The file is removed when Read ends, on every way out.
    if (script.write(text.toUtf8()) < 0 || !script.flush()) {
        throw PlatformError("KWin に渡すスクリプトを用意できません");
    }
    const auto load = [&] {
        const QDBusMessage reply = bus_.call(Scripting("loadScript", {script.fileName(), plugin_}), QDBus::Block, left());
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    };
    int id = load();
    // One of an earlier question that was left loaded holds the name.
    if (id < 0 && Unload(left())) {
        id = load();
    }
    if (id < 0) {
        throw PlatformError("KWin がウィンドウを尋ねるスクリプトを読み込みませんでした");
    }
    // KWin 5 exports a loaded script at its number; KWin reads the file
    // when it runs the script.
    const QDBusMessage run = bus_.call(
        QDBusMessage::createMethodCall(kKWin, QString("/%1").arg(id), "org.kde.kwin.Script", "run"), QDBus::Block,
        left());
    // An answer that came before the connection below would never end the loop, so it is looked
    // for first.
    if (run.type() == QDBusMessage::ReplyMessage && !report_) {
        QEventLoop wait;
        connect(this, &KWinWindows::reported, &wait, &QEventLoop::quit);
        QTimer::singleShot(left(), &wait, &QEventLoop::quit);
        // Leaving out user input keeps a key or click from starting another question while token_
        // and report_ serve this one.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // One left loaded is unloaded before the next question's is loaded.
    static_cast<void>(Unload(left()));
    // The failures are thrown only after the unloading, so they too leave the script's name free
    // for the next question.
    if (run.type() != QDBusMessage::ReplyMessage) {
        throw PlatformError("KWin がウィンドウを尋ねるスクリプトを実行しませんでした: " + run.errorMessage().toStdString());
    }
    if (!report_) {
        throw PlatformError("KWin がウィンドウの情報を時間内に知らせませんでした");
    }
    return KWinWindowsReportOf(report_->toUtf8());
}

}  // namespace velmora
