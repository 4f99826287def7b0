/*
 * Talks to the GNOME Shell extension with blocking calls on the session bus and turns its replies
 * into the program's own types. Apart from the two static probes, requests go through Call, which
 * turns an error or a timeout into a PlatformError; methods that read an answer check its argument
 * count first. Pictures travel through a memory descriptor rather than in the reply. Key presses
 * come the other way, as the Activated signal, and go to the one stored handler.
 */
#include "platform/gnome/shell_extension.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>

#include "platform/dbus/rectangle_argument.h"
#include "platform/file_descriptor.h"
#include "platform/gnome/shell_extension_names.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

PlatformError ExtensionError(const QString& what)
{
    return PlatformError("GNOME Shell の拡張機能 " VELMORA_SHELL_EXTENSION_UUID " が答えません: " + what.toStdString());
}

// An area of the extension's "(iiii)": x, y, width, height.
ScreenRect AreaOf(const QVariant& value)
{
    // The size becomes exclusive edges: x 10, y 20, width 300, height 200 gives left 10, top 20,
    // right 310, bottom 220.
    return ReadRectangleArgument(value.value<QDBusArgument>(), [](int32_t x, int32_t y, int32_t width, int32_t height) {
        return ScreenRect{x, y, x + width, y + height};
    });
}

// The picture the extension wrote into the descriptor, read from its start.
QImage ReadPicture(int fd)
{
    struct stat status {};
    // The descriptor starts out empty, so a size of 0 means that nothing was written into it.
    if (fstat(fd, &status) != 0 || status.st_size <= 0) {
        throw PlatformError("GNOME Shell から画像を受け取れませんでした");
    }
    QFile file;
    // A descriptor passed over the bus shares its file offset with this one, so writing may have
    // left it at the end; hence the seek. DontCloseHandle leaves the closing to the FileDescriptor
    // in Capture.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0)) {
        throw PlatformError("GNOME Shell から受け取った画像を読めません: " + file.errorString().toStdString());
    }
    QImage image;
    if (!image.loadFromData(file.readAll(), "PNG")) {
        throw PlatformError("GNOME Shell から受け取った画像が壊れています");
    }
    return image;
}

QDBusMessage Call(QDBusConnection& bus, const char* method, const QList<QVariant>& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(VELMORA_SHELL_EXTENSION_BUS_NAME, VELMORA_SHELL_EXTENSION_OBJECT_PATH,
                                                       VELMORA_SHELL_EXTENSION_BUS_NAME, method);
    call.setArguments(arguments);
    // Blocks the calling thread for up to 10 seconds. An error and a timeout both come back as
    // something other than ReplyMessage, so callers see real replies only.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw ExtensionError(reply.errorMessage());
    }
    return reply;
}

}  // namespace

ShellExtension::ShellExtension(QDBusConnection bus) : bus_(std::move(bus))
{
    // The result is kept because presses go unheard if the connection fails; ShellExtensionHotkeys
    // then refuses to bind.
    hearsPresses_ = bus_.connect(VELMORA_SHELL_EXTENSION_BUS_NAME, VELMORA_SHELL_EXTENSION_OBJECT_PATH,
                                 VELMORA_SHELL_EXTENSION_BUS_NAME, "Activated", this, SLOT(OnActivated(QString)));
}

bool ShellExtension::Loaded(QDBusConnection& bus)
{
    const QDBusConnectionInterface* interface = bus.interface();
    return interface != nullptr && interface->isServiceRegistered(VELMORA_SHELL_EXTENSION_BUS_NAME).value();
}

std::optional<std::string> ShellExtension::AnsweredProgram(QDBusConnection& bus)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        VELMORA_SHELL_EXTENSION_BUS_NAME, VELMORA_SHELL_EXTENSION_OBJECT_PATH, VELMORA_SHELL_EXTENSION_BUS_NAME, "ScreenArea");
    // ScreenArea is only a probe here and its answer is dropped. AccessDenied alone counts as a
    // refusal, with its message taken as the program; a timeout or another error gives nothing, so
    // ShellExtensionStatus still reports Loaded.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == "org.freedesktop.DBus.Error.AccessDenied") {
        return reply.errorMessage().toStdString();
    }
    return std::nullopt;
}

ScreenRect ShellExtension::ScreenArea()
{
    const QDBusMessage reply = Call(bus_, "ScreenArea", {});
    if (reply.arguments().size() != 1) {
        throw ExtensionError("ScreenArea");
    }
    return AreaOf(reply.arguments().at(0));
}

std::optional<ShellExtension::Picture> ShellExtension::Capture(std::string_view target)
{
    // Anonymous memory, closed on each way out of this method; MFD_CLOEXEC keeps it out of
    // programs this one starts.
    const FileDescriptor picture(memfd_create("velmora-capture", MFD_CLOEXEC));
    if (picture.Get() < 0) {
        throw PlatformError("キャプチャの画像を受け取る場所を作れません");
    }
    // The descriptor is read once this call returns, so the extension must finish writing before
    // it replies.
    const QDBusMessage reply =
        Call(bus_, "Capture", {Text(target), QVariant::fromValue(QDBusUnixFileDescriptor(picture.Get()))});
    if (reply.arguments().size() != 2) {
        throw ExtensionError("Capture");
    }
    // On false, neither the area nor the descriptor is read.
    if (!reply.arguments().at(0).toBool()) {
        return std::nullopt;
    }
    return Picture{AreaOf(reply.arguments().at(1)), ReadPicture(picture.Get())};
}

ShellExtension::KeyBinding ShellExtension::BindKey(std::string_view target, const QString& accelerator)
{
    const QDBusMessage reply = Call(bus_, "BindKey", {Text(target), accelerator});
    if (reply.arguments().size() != 2) {
        throw ExtensionError("BindKey");
    }
    return {reply.arguments().at(0).toBool(), reply.arguments().at(1).toString().toStdString()};
}

void ShellExtension::UnbindKey(std::string_view target)
{
    Call(bus_, "UnbindKey", {Text(target)});
}

void ShellExtension::SetClipboard(const QByteArray& png)
{
    Call(bus_, "SetClipboard", {png});
}

void ShellExtension::SetActivationHandler(ActivationHandler handler)
{
    activated_ = std::move(handler);
}

void ShellExtension::OnActivated(const QString& target)
{
    // A press that comes while no handler is set is dropped.
    if (activated_) {
        activated_(target.toStdString());
    }
}

}  // namespace velmora
