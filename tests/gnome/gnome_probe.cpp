// The GNOME bench's hands and eyes, run as the session's user: GNOME Shell's
// own screenshots (as the shell's screenshot tool, whose name it trusts), keys
// pressed and the pointer moved through Mutter's remote desktop, the
// clipboard read back through it, and a call of the extension by another
// program than Velmora.
//   gnome_probe screen FILE          the whole screen, as the shell pictures it
//   gnome_probe window FILE          the focused window with its frame
//   gnome_probe frame                where the focused window's frame lies on the
//                                    screen: "x y width height", found in the screen's picture
//   gnome_probe keys CHORD...        presses each chord ("Control_L+Print") and lets go
//   gnome_probe pointer X Y          moves the pointer to X, Y
//   gnome_probe clipboard MIME FILE  what a paste of the MIME type gets
//   gnome_probe call-extension       calls the extension; prints the error it answers
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include "platform/gnome/shell_extension_names.h"

namespace {

QDBusConnection Bus()
{
    return QDBusConnection::sessionBus();
}

// The reply, or the error on standard error and exit 1.
QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QList<QVariant>& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = Bus().call(call, QDBus::Block, 20000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::cerr << method.toStdString() << ": " << reply.errorName().toStdString() << ": "
                  << reply.errorMessage().toStdString() << '\n';
        std::exit(1);
    }
    return reply;
}

int ShellScreenshot(const QString& method, const QList<QVariant>& arguments)
{
    // The shell answers its screenshot tool.
    if (Bus().interface()->serviceOwner("org.gnome.Screenshot").value() != Bus().baseService() &&
        !Bus().registerService("org.gnome.Screenshot")) {
        std::cerr << "cannot own org.gnome.Screenshot\n";
        return 1;
    }
    const QDBusMessage reply =
        Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot", method, arguments);
    return reply.arguments().value(0).toBool() ? 0 : 1;
}

// A remote-desktop session of Mutter's, started; stopped when it goes.
class RemoteDesktop {
public:
    RemoteDesktop()
    {
        const QDBusMessage reply = Call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                        "org.gnome.Mutter.RemoteDesktop", "CreateSession");
        path_ = reply.arguments().value(0).value<QDBusObjectPath>().path();
        Session("Start");
    }
    ~RemoteDesktop() { Session("Stop"); }
    RemoteDesktop(const RemoteDesktop&) = delete;
    RemoteDesktop& operator=(const RemoteDesktop&) = delete;

    QDBusMessage Session(const QString& method, const QList<QVariant>& arguments = {}) const
    {
        return Call("org.gnome.Mutter.RemoteDesktop", path_, "org.gnome.Mutter.RemoteDesktop.Session", method, arguments);
    }

private:
    QString path_;
};

// The keysyms of the keys the tests press.
const std::map<QString, uint> kKeysyms{
    {"Shift_L", 0xffe1}, {"Control_L", 0xffe3}, {"Alt_L", 0xffe9}, {"Super_L", 0xffeb},
    {"Print", 0xff61},   {"F12", 0xffc9},
};

int PressKeys(const QStringList& chords)
{
    const RemoteDesktop desktop;
    for (const QString& chord : chords) {
        QList<uint> keysyms;
        for (const QString& name : chord.split('+')) {
            const auto keysym = kKeysyms.find(name);
            if (keysym == kKeysyms.end()) {
                std::cerr << "no keysym " << name.toStdString() << '\n';
                return 1;
            }
            keysyms << keysym->second;
        }
        for (const uint keysym : keysyms) {
            desktop.Session("NotifyKeyboardKeysym", {keysym, true});
        }
        for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym) {
            desktop.Session("NotifyKeyboardKeysym", {*keysym, false});
        }
    }
    return 0;
}

int MovePointer(double x, double y)
{
    const RemoteDesktop desktop;
    // Into the top left corner, which stops it, then to the point.
    desktop.Session("NotifyPointerMotionRelative", {-100000.0, -100000.0});
    desktop.Session("NotifyPointerMotionRelative", {x, y});
    return 0;
}

int ReadClipboard(const QString& mimeType, const QString& file)
{
    const RemoteDesktop desktop;
    desktop.Session("EnableClipboard", {QVariantMap{}});
    const QDBusMessage reply = desktop.Session("SelectionRead", {mimeType});
    const int fd = reply.arguments().value(0).value<QDBusUnixFileDescriptor>().fileDescriptor();
    QFile pipe;
    QFile out(file);
    if (fd < 0 || !pipe.open(fd, QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::cerr << "cannot read the selection\n";
        return 1;
    }
    out.write(pipe.readAll());
    return 0;
}

// Where the picture lies in the screen, matching its opaque pixels but a few:
// a focused window's text caret may blink between the two pictures.
std::optional<QPoint> PlaceOf(const QImage& picture, const QImage& screen)
{
    constexpr int kBlinkingPixels = 64;
    const QImage opaque = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage shown = screen.convertToFormat(QImage::Format_RGB32);
    const int middle = opaque.height() / 2;
    const auto matches = [&](int left, int top) {
        int differing = 0;
        for (int y = 0; y < opaque.height(); ++y) {
            const auto* want = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
            const auto* have = reinterpret_cast<const QRgb*>(shown.constScanLine(top + y)) + left;
            for (int x = 0; x < opaque.width(); ++x) {
                if (qAlpha(want[x]) == 255 && (want[x] & 0xFFFFFF) != (have[x] & 0xFFFFFF) &&
                    ++differing > kBlinkingPixels) {
                    return false;
                }
            }
        }
        return true;
    };
    const auto* middleRow = reinterpret_cast<const QRgb*>(opaque.constScanLine(middle));
    const int column = opaque.width() / 2;
    for (int top = 0; top + opaque.height() <= shown.height(); ++top) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(top + middle));
        for (int left = 0; left + opaque.width() <= shown.width(); ++left) {
            if ((row[left + column] & 0xFFFFFF) == (middleRow[column] & 0xFFFFFF) && matches(left, top)) {
                return QPoint(left, top);
            }
        }
    }
    return std::nullopt;
}

int PrintFocusedFrame()
{
    const QTemporaryDir folder;
    const QString screenFile = folder.filePath("screen.png");
    const QString windowFile = folder.filePath("window.png");
    if (ShellScreenshot("Screenshot", {false, false, screenFile}) != 0 ||
        ShellScreenshot("ScreenshotWindow", {true, false, false, windowFile}) != 0) {
        return 1;
    }
    const QImage window(windowFile);
    const std::optional<QPoint> place = PlaceOf(window, QImage(screenFile));
    if (!place) {
        std::cerr << "the focused window's picture is nowhere on the screen\n";
        return 1;
    }
    std::cout << place->x() << ' ' << place->y() << ' ' << window.width() << ' ' << window.height() << '\n';
    return 0;
}

int CallExtension()
{
    QDBusMessage call = QDBusMessage::createMethodCall(VELMORA_SHELL_EXTENSION_BUS_NAME, VELMORA_SHELL_EXTENSION_OBJECT_PATH,
                                                       VELMORA_SHELL_EXTENSION_BUS_NAME, "ScreenArea");
    const QDBusMessage reply = Bus().call(call, QDBus::Block, 20000);
    std::cout << reply.errorName().toStdString() << '\n';
    return reply.type() == QDBusMessage::ReplyMessage ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == "screen" && arguments.size() == 2) {
        return ShellScreenshot("Screenshot", {false, false, arguments[1]});
    }
    if (command == "window" && arguments.size() == 2) {
        return ShellScreenshot("ScreenshotWindow", {true, false, false, arguments[1]});
    }
    if (command == "frame" && arguments.size() == 1) {
        return PrintFocusedFrame();
    }
    if (command == "keys" && arguments.size() >= 2) {
        return PressKeys(arguments.mid(1));
    }
    if (command == "pointer" && arguments.size() == 3) {
        return MovePointer(arguments[1].toDouble(), arguments[2].toDouble());
    }
    if (command == "clipboard" && arguments.size() == 3) {
        return ReadClipboard(arguments[1], arguments[2]);
    }
    if (command == "call-extension" && arguments.size() == 1) {
        return CallExtension();
    }
    std::cerr << "usage: gnome_probe screen FILE | window FILE | frame | keys CHORD... | pointer X Y | clipboard MIME FILE"
                 " | call-extension\n";
    return 2;
}
