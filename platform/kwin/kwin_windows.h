#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "platform/geometry.h"

namespace velmora {

// What KWin told of its windows at one moment, in the layout's coordinates:
// the frames (title bar and borders, no shadow) of the active window and of
// the topmost window shown under the pointer, and the outputs' places.
struct KWinWindowsReport {
    std::optional<ScreenRect> active;
    std::optional<ScreenRect> underPointer;
    std::vector<ScreenRect> outputs;
};

// The report as the script sends it (kwin_windows.js). Throws PlatformError
// when it tells of the script's failure or is malformed.
KWinWindowsReport KWinWindowsReportOf(const QByteArray& json);

// KWin's windows, asked of a script that KWin runs for each question
// (org.kde.kwin.Scripting) and that answers over the session bus, to an
// object of this one's. Needs the Qt application: the answer comes through
// its event loop, which runs without user input while it is awaited.
class KWinWindows : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.halvane.Velmora.KWinWindows")
public:
    static constexpr int kAnswerMilliseconds = 2000;

    explicit KWinWindows(QDBusConnection bus);
    ~KWinWindows() override;
    KWinWindows(const KWinWindows&) = delete;
    KWinWindows& operator=(const KWinWindows&) = delete;

    // Throws PlatformError when KWin does not run the script or the script
    // does not answer within kAnswerMilliseconds.
    KWinWindowsReport Read();

public slots:
    Q_SCRIPTABLE void Report(const QString& token, const QString& report);

signals:
    void reported();

private:
    bool Unload(int milliseconds);

    QDBusConnection bus_;
    QString plugin_;
    bool exported_;
    QString token_;
    std::optional<QString> report_;
};

}  // namespace velmora
