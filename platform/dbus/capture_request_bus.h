#pragma once

#include <functional>
#include <string>

#include <QDBusContext>
#include <QObject>
#include <QString>

namespace velmora {

// Where the running program takes capture requests on the session bus.
inline constexpr char kCaptureRequestBusName[] = "net.halvane.Velmora";
inline constexpr char kCaptureRequestObjectPath[] = "/net/halvane/Velmora";
inline constexpr char kCaptureRequestInterface[] = "net.halvane.Velmora.Capture";

// The running program's end: Capture(s target) on the session bus, answered at
// once; the handler gets the target's name and says whether it knows it.
class CaptureRequestService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.halvane.Velmora.Capture")
public:
    using Handler = std::function<bool(const std::string& target)>;

    explicit CaptureRequestService(Handler handler);
    ~CaptureRequestService() override;
    CaptureRequestService(const CaptureRequestService&) = delete;
    CaptureRequestService& operator=(const CaptureRequestService&) = delete;

    // Takes the well-known name; false with the reason (no session bus, the
    // name held by another running instance).
    bool Register(std::string& problem);

public slots:
    Q_SCRIPTABLE void Capture(const QString& target);

private:
    Handler handler_;
    bool registered_ = false;
};

// The other end, `velmora --capture ...`.
struct CaptureHandOver {
    enum class Outcome { HandedOver, NoInstance, Refused };
    Outcome outcome = Outcome::Refused;
    // Why it was not handed over, for the user.
    std::string problem;
};
CaptureHandOver HandCaptureToRunningInstance(const std::string& target);

}  // namespace velmora
