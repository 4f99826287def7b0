// A KWin client of the tests' own, authorised by a desktop entry of its own
// (ScreenShot2 and fake input), one command a run:
//   workspace FILE               KWin's own picture of the whole workspace, as BMP
//   area X Y W H FILE            KWin's picture of a rectangle of the layout
//   script FILE                  runs the KWin script, @SERVICE@ in it standing for this
//                                client on the bus; prints the text it reports (Report)
//   keys CODE...                 presses the evdev keys in order, releases them in reverse
//   pointer X Y                  moves the pointer there
//   window                       shows a window of coloured bands until it is killed
//   hold COMPONENT ACTION KEY    gives the Qt key code to a shortcut of kglobalaccel;
//                                prints the keys the shortcut then has
//   release COMPONENT ACTION     removes the shortcut
//   shortcuts COMPONENT          prints each shortcut of the component: its name and keys
// Exits 0 once done, 1 with the reason on failure.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace {

// Ends the command from any depth: main catches the exception, prints the reason to stderr and
// returns 1, and destructors on the way still run.
[[noreturn]] void Fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Waits up to 10 seconds for the answer. An error reply or a timeout ends in Fail, so callers can
// read the reply's arguments without checking its type.
QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        Fail(method + ": " + reply.errorName() + " " + reply.errorMessage());
    }
    return reply;
}

// KWin's picture, through a pipe it writes and closes.
void Picture(const QString& method, QVariantList arguments, const QString& file)
{
    int fds[2];
    // fds[0] is the end read here, fds[1] the end handed to KWin.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Fail("pipe");
    }
    arguments << QVariantMap{{"native-resolution", true}}
              << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    // QDBusUnixFileDescriptor holds a duplicate, so this one must be closed here; left open, it
    // would keep readAll below from ever seeing the end of the data.
    close(fds[1]);
    // Nothing reads the pipe until this call returns, so it relies on KWin replying without
    // waiting for the whole picture to be taken out.
    const QVariantMap results =
        qdbus_cast<QVariantMap>(Call("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2",
                                     "org.kde.KWin.ScreenShot2", method, arguments)
                                    .arguments()
                                    .value(0));
    // The copy of the write end that the call took: KWin's end is then the
    // only one, and the data ends when KWin closes it.
    arguments.clear();
    // With AutoCloseHandle the file owns fds[0] and closes it on leaving the function.
    QFile pipe;
    if (!pipe.open(fds[0], QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        Fail("pipe");
    }
    const QByteArray data = pipe.readAll();
    const int width = results.value("width").toInt();
    const int height = results.value("height").toInt();
    const int stride = results.value("stride").toInt();
    // A short or padded transfer is refused before the bytes are read as pixels. The product is
    // computed in qsizetype so that a large picture does not overflow int; a stride of 7680 and a
    // height of 1080 need 8294400 bytes.
    if (results.value("type").toString() != "raw" || data.size() != qsizetype(stride) * height) {
        Fail("unexpected picture");
    }
    // The image only points into data, which must therefore outlive it.
    const QImage picture(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                         static_cast<QImage::Format>(results.value("format").toInt()));
    if (!picture.convertToFormat(QImage::Format_RGB32).save(file, "BMP")) {
        Fail("cannot write " + file);
    }
}

// Receives what a script reports.
class Receiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.halvane.VelmoraProbe")
public:
    // Empty until a report arrives, which keeps "no report" apart from a report of empty text.
    const std::optional<QString>& Text() const { return text_; }

public slots:
    // Q_SCRIPTABLE is what exports this slot, since the object is registered with
    // ExportScriptableSlots only.
    Q_SCRIPTABLE void Report(const QString& report)
    {
        // Stored before the signal, so that whoever done wakes finds the text in place.
        text_ = report;
        emit done();
    }

signals:
    void done();

private:
    std::optional<QString> text_;
};

// Loads a copy of the script into KWin, runs it and waits for its call to Report, then unloads it
// and prints the text.
void RunScript(const QString& file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        Fail("cannot read " + file);
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Receiver receiver;
    if (!bus.registerObject("/probe", &receiver, QDBusConnection::ExportScriptableSlots)) {
        Fail("cannot receive the script's report");
    }
    QTemporaryFile script;
    // The connection's unique bus name replaces the placeholder, so the script's callDBus reaches
    // this very process. The flush matters because KWin opens the file by its name and would
    // otherwise miss buffered text.
    if (!script.open() ||
        script.write(QString::fromUtf8(source.readAll()).replace("@SERVICE@", bus.baseService()).toUtf8()) < 0 ||
        !script.flush()) {
        Fail("cannot write the script");
    }
    const QString plugin = "velmora-probe";
    const int id = Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                        {script.fileName(), plugin})
                       .arguments()
                       .value(0)
                       .toInt();
    // A negative id means that KWin refused the script, for instance because one is still loaded
    // under the same plugin name.
    if (id < 0) {
        Fail("KWin did not load the script");
    }
    QEventLoop loop;
    QObject::connect(&receiver, &Receiver::done, &loop, &QEventLoop::quit);
    // Bounds the wait: the loop ends after 10 seconds even if the script never reports.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    Call("org.kde.KWin", QString("/%1").arg(id), "org.kde.kwin.Script", "run");
    // A quit sent before exec has no effect, so entering the loop with the report already in would
    // wait for the timer.
    if (!receiver.Text()) {
        loop.exec();
    }
    // Unloaded before the report is checked, so that a silent script does not keep the fixed
    // plugin name occupied for the next run.
    Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", {plugin});
    if (!receiver.Text()) {
        Fail("the script reported nothing");
    }
    std::printf("%s\n", receiver.Text()->toUtf8().constData());
}

// The fake-input protocol, which KWin offers only to an authorised client.
class FakeInput {
public:
    FakeInput()
    {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr) {
            Fail("no Wayland display");
        }
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kRegistryListener, this);
        // The round trip lets KWin announce its globals, during which Global fills input_. If it
        // is still null afterwards, the interface was not offered.
        if (wl_display_roundtrip(display_) < 0 || input_ == nullptr) {
            Fail("KWin offers no fake input to this client");
        }
        org_kde_kwin_fake_input_authenticate(input_, "Velmora tests", "presses keys in a test session");
    }
    // The proxies belong to the connection, so they go before it is disconnected.
    ~FakeInput()
    {
        if (input_ != nullptr) {
            org_kde_kwin_fake_input_destroy(input_);
        }
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }
    // A copy would destroy the same proxies and connection a second time.
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    org_kde_kwin_fake_input* Get() const { return input_; }
    // Sends what was asked and waits until KWin has handled it.
    void Flush()
    {
        if (wl_display_roundtrip(display_) < 0) {
            Fail("lost the Wayland display");
        }
    }

private:
    // Called once for each announced global, with the FakeInput passed to the listener as data.
    // Version 4 is bound because the keyboard_key request needs it.
    static void Global(void* data, wl_registry* globals, uint32_t name, const char* interface, uint32_t)
    {
        if (std::string(interface) == org_kde_kwin_fake_input_interface.name) {
            static_cast<FakeInput*>(data)->input_ = static_cast<org_kde_kwin_fake_input*>(
                wl_registry_bind(globals, name, &org_kde_kwin_fake_input_interface, 4));
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    // libwayland keeps the pointer to the listener, not a copy, so it must live as long as the
    // registry; being static ensures that.
    static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

// Codes 56 and 99 give press 56, press 99, release 99, release 56, so a modifier listed first is
// held around the key. One FakeInput serves the whole sequence, and each event is handled by KWin
// before the next is sent.
void PressKeys(const QStringList& codes)
{
    FakeInput input;
    for (const QString& code : codes) {
        org_kde_kwin_fake_input_keyboard_key(input.Get(), code.toUInt(), WL_KEYBOARD_KEY_STATE_PRESSED);
        input.Flush();
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        org_kde_kwin_fake_input_keyboard_key(input.Get(), code->toUInt(), WL_KEYBOARD_KEY_STATE_RELEASED);
        input.Flush();
    }
}

class Bands : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
        const int bands = static_cast<int>(std::size(colours));
        for (int band = 0; band < bands; ++band) {
            // Each width is the difference of two rounded edges, so the bands meet without gaps
            // and end at the window's edge. At width 400 the edges are 0, 66, 133, 200, 266, 333
            // and 400.
            painter.fillRect(width() * band / bands, 0, width() * (band + 1) / bands - width() * band / bands, height(),
                             colours[band]);
        }
    }
};

// kglobalaccel identifies an action by four strings: the unique names of component and action,
// then their friendly names, here the same.
QStringList ActionId(const QString& component, const QString& action)
{
    return {component, action, component, action};
}

// The fields are declared in another order than they travel in; the two stream operators below set
// the order on the bus.
struct ShortcutInfo {
    QString contextUnique, contextFriendly, componentUnique, componentFriendly, unique, friendly;
    QList<int> keys, defaultKeys;
};

// Reads six strings and two lists of ints in the order of the D-Bus structure. As the strings
// share one type, swapping two would go unnoticed and mix up the names.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutInfo& info)
{
    argument.beginStructure();
    argument >> info.unique >> info.friendly >> info.componentUnique >> info.componentFriendly >> info.contextUnique >>
        info.contextFriendly >> info.keys >> info.defaultKeys;
    argument.endStructure();
    return argument;
}

// Must mirror the reading order. qDBusRegisterMetaType needs both directions, although this
// program only reads the structure.
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutInfo& info)
{
    argument.beginStructure();
    argument << info.unique << info.friendly << info.componentUnique << info.componentFriendly << info.contextUnique
             << info.contextFriendly << info.keys << info.defaultKeys;
    argument.endStructure();
    return argument;
}

// Each key has a space before it, so a name printed first gives "full 16777225" and a bare list "
// 16777225". An empty list prints just the line end.
void PrintKeys(const QList<int>& keys)
{
    for (int key : keys) {
        std::printf(" %d", key);
    }
    std::printf("\n");
}

int Run()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // value(0) gives an empty string when there is no argument, which then falls through to the
    // unknown command.
    const QString command = arguments.value(0);
    const auto kglobalaccel = [](const QString& method, const QVariantList& values) {
        return Call("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", method, values);
    };
    if (command == "workspace" && arguments.size() == 2) {
        Picture("CaptureWorkspace", {}, arguments[1]);
    } else if (command == "area" && arguments.size() == 6) {
        // The argument types decide the D-Bus signature: position as signed ints, which may be
        // negative, and size as unsigned ones.
        Picture("CaptureArea",
                {arguments[1].toInt(), arguments[2].toInt(), arguments[3].toUInt(), arguments[4].toUInt()},
                arguments[5]);
    } else if (command == "script" && arguments.size() == 2) {
        RunScript(arguments[1]);
    } else if (command == "keys" && arguments.size() >= 2) {
        PressKeys(arguments.mid(1));
    } else if (command == "pointer" && arguments.size() == 3) {
        FakeInput input;
        // Wayland's fixed-point numbers have 8 fractional bits, so 200 is sent as 51200.
        org_kde_kwin_fake_input_pointer_motion_absolute(input.Get(), wl_fixed_from_int(arguments[1].toInt()),
                                                        wl_fixed_from_int(arguments[2].toInt()));
        input.Flush();
    } else if (command == "window" && arguments.size() == 1) {
        Bands window;
        window.setTitle("velmora-probe");
        window.resize(400, 300);
        window.show();
        return QGuiApplication::exec();
    } else if (command == "hold" && arguments.size() == 4) {
        const QStringList action = ActionId(arguments[1], arguments[2]);
        // The action has to be registered before a key can be set on it.
        kglobalaccel("doRegister", {action});
        constexpr uint kSetPresentWithoutAutoloading = 2 | 4;
        // Prints the keys in the reply rather than the one asked for, so the caller can tell
        // whether the key was really given.
        PrintKeys(qdbus_cast<QList<int>>(
            kglobalaccel("setShortcut", {action, QVariant::fromValue(QList<int>{arguments[3].toInt()}),
                                         kSetPresentWithoutAutoloading})
                .arguments()
                .value(0)));
    } else if (command == "release" && arguments.size() == 3) {
        // The reply's value is not looked at: the command succeeds whenever the call itself does.
        kglobalaccel("unregister", {arguments[1], arguments[2]});
    } else if (command == "shortcuts" && arguments.size() == 2) {
        qDBusRegisterMetaType<ShortcutInfo>();
        qDBusRegisterMetaType<QList<ShortcutInfo>>();
        // An error reply here makes the run exit with 1, which the end-to-end test's Shortcuts
        // turns into an empty text.
        const QString path = qdbus_cast<QDBusObjectPath>(kglobalaccel("getComponent", {arguments[1]}).arguments().value(0)).path();
        const auto infos = qdbus_cast<QList<ShortcutInfo>>(
            Call("org.kde.kglobalaccel", path, "org.kde.kglobalaccel.Component", "allShortcutInfos").arguments().value(0));
        for (const ShortcutInfo& info : infos) {
            std::printf("%s", info.unique.toUtf8().constData());
            PrintKeys(info.keys);
        }
    } else {
        // A known command with the wrong number of arguments ends here too.
        Fail("unknown command");
    }
    return 0;
}

}  // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ShortcutInfo)

int main(int argc, char** argv)
{
    // The application is created inside the try block, so it is destroyed before a failure is
    // reported.
    try {
        // Only the window needs the compositor's toolkit platform.
        const std::unique_ptr<QCoreApplication> application =
            argc > 1 && std::string(argv[1]) == "window" ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kwin probe: %s\n", error.what());
        return 1;
    }
}

#include "kwin_probe.moc"
