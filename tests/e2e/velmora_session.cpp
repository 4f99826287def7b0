/*
 * Runs the real program in a throwaway home and watches it from outside, through the X server and
 * the files it writes. VelmoraHome makes the folders, ProgramEnvironment points the child's XDG
 * variables and message log at them, and VelmoraProcess starts the executable with that
 * environment. The program's windows are then found by the process id they carry, and its state is
 * polled with WaitUntil. WaitForMainWindow stores the window id that Close sends its request to,
 * so it has to succeed before Close is called.
 */
#include "tests/e2e/velmora_session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include <QProcessEnvironment>

#include "tests/support/wait_until.h"
#include "tests/support/x_property.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// The main window's designed client width tells it from the program's boxes.
constexpr int kMainWindowWidth = 584;

long WindowPid(Display* display, Window window)
{
    return static_cast<long>(WindowProperty32Item(display, window, "_NET_WM_PID", XA_CARDINAL));
}

// Copies the list out of Xlib's memory, so that callers need not free it. A failed query and a
// childless window both give an empty vector.
std::vector<Window> Children(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children != nullptr) {
        result.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return result;
}

// OrNot also takes windows that are not mapped yet, such as one that has its title but does not
// show.
enum class Shown { Only, OrNot };

// The client windows of a process, looked for two levels down (under the
// window manager's frames), the viewable ones only or all. Its popup menus are
// none: they hold the keyboard while they are open, so a window counted must
// be one the window manager has taken on.
void CollectClients(Display* display, Window window, long pid, Shown shown, int depth, std::vector<Window>& found)
{
    for (Window child : Children(display, window)) {
        XWindowAttributes attributes{};
        // A child can be destroyed between the listing and this query; the failed query then skips
        // it. With Only, skipping an unviewable window also skips what is below it, which loses
        // nothing, since no window under an unmapped one is viewable.
        if (!XGetWindowAttributes(display, child, &attributes) ||
            (shown == Shown::Only && attributes.map_state != IsViewable)) {
            continue;
        }
        // The search stops at a window with the right pid, so windows nested inside it are not
        // counted again.
        if (WindowPid(display, child) == pid) {
            if (!attributes.override_redirect) {
                found.push_back(child);
            }
        } else if (depth > 0) {
            // Callers start at the root with depth 2: its children are looked at with 2, theirs
            // with 1 and theirs with 0, where the descent ends.
            CollectClients(display, child, pid, shown, depth - 1, found);
        }
    }
}

std::string Title(Display* display, Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
    }
    if (name != nullptr) {
        XFree(name);
    }
    return title;
}

// The environment of the program's X11 session in the home; `extra` adds to or replaces it.
QProcessEnvironment ProgramEnvironment(const VelmoraHome& home, const std::map<std::string, std::string>& extra)
{
    // Starting from the tests' own environment keeps what is not replaced below, DISPLAY among it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home.Root() / "config").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((home.Root() / "data").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.Runtime().string()));
    environment.insert("VELMORA_MESSAGE_LOG", QString::fromStdString(home.MessageLog().string()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // An X11 session, also when the tests run inside a Wayland one.
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_SESSION_TYPE", "x11");
    // Last, so that an extra value wins over the ones set above.
    for (const auto& [name, value] : extra) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    return environment;
}

// A window that has gone gives 0, which can't be mistaken for the main window's 584.
int WindowWidth(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) ? attributes.width : 0;
}

}  // namespace

VelmoraHome::VelmoraHome()
{
    std::random_device random;
    // The pid and a random number keep the homes of test runs going on side by side apart.
    root_ = fs::temp_directory_path() / ("velmora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "data");
    fs::create_directories(Captures());
    fs::create_directories(Runtime());
    // The XDG base directory specification wants a runtime folder that its owner alone can access,
    // mode 0700.
    fs::permissions(Runtime(), fs::perms::owner_all);
}

VelmoraHome::~VelmoraHome()
{
    // With the error code, a file that can't be removed does not make the destructor throw.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Replaces the whole file. The lines land in the [Setting] section as they are, so each brings its
// own line break, as in "AfterPreview=0\n".
void VelmoraHome::WriteSettings(const fs::path& saveFolder, const std::string& settingLines) const
{
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream out(SettingsFile());
    out << "[Setting]\nSaveFolder=" << saveFolder.string() << "\n" << settingLines;
}

std::string VelmoraHome::SettingsText() const
{
    std::ifstream in(SettingsFile());
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path VelmoraHome::AssociateRecordingViewer(const std::string& mimeType) const
{
    const fs::path record = root_ / "opened";
    const fs::path program = root_ / "viewer";
    // The script writes the number of its arguments and the first of them to a side file, then
    // renames it. The record thus appears complete, and a test that waits for it to exist can read
    // both lines at once.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\n"
                           << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    fs::create_directories(root_ / "data" / "applications");
    // This folder and the config one below are what ProgramEnvironment passes as XDG_DATA_HOME and
    // XDG_CONFIG_HOME. The %f hands over one local path as a single argument, even with spaces in
    // it.
    std::ofstream(root_ / "data" / "applications" / "e2e-viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" << program.string() << " %f\nMimeType="
        << mimeType << ";\n";
    std::ofstream(root_ / "data" / "applications" / "mimeinfo.cache")
        << "[MIME Cache]\n" << mimeType << "=e2e-viewer.desktop;\n";
    std::ofstream(root_ / "config" / "mimeapps.list") << "[Default Applications]\n" << mimeType << "=e2e-viewer.desktop\n";
    return record;
}

// No value means the viewer has left no record. A start with one path gives two lines, "1" and the
// path.
std::optional<std::vector<std::string>> VelmoraHome::RecordedStart(const fs::path& record)
{
    std::ifstream in(record);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Without a log file the list is empty. A log of "a\fb\f" gives the two entries "a" and "b", with
// no empty one after the last form feed.
std::vector<std::string> VelmoraHome::Messages() const
{
    std::ifstream in(MessageLog());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Entries end with a form feed, since texts hold line breaks of their own.
    std::vector<std::string> entries;
    std::stringstream stream(text);
    std::string entry;
    while (std::getline(stream, entry, '\f')) {
        entries.push_back(entry);
    }
    return entries;
}

VelmoraProcess::VelmoraProcess(const VelmoraHome& home, TestDisplay& display,
                               const std::map<std::string, std::string>& extraEnvironment)
    : display_(display)
{
    process_.setProcessEnvironment(ProgramEnvironment(home, extraEnvironment));
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(VELMORA_EXECUTABLE, {});
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("velmora did not start");
    }
}

// A kill gives the program no chance to end in order, so a test that checks its exit or its saved
// settings calls Close first.
VelmoraProcess::~VelmoraProcess()
{
    if (Running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

std::vector<XWindowId> ShownWindowsOf(const TestDisplay& display, long pid)
{
    std::vector<Window> found;
    CollectClients(display.Get(), display.Root(), pid, Shown::Only, 2, found);
    return {found.begin(), found.end()};
}

std::vector<XWindowId> VelmoraProcess::ShownWindows() const
{
    return ShownWindowsOf(display_, static_cast<long>(process_.processId()));
}

// Looks at unmapped windows too, so it can return before the window shows.
bool VelmoraProcess::WaitForTitledWindow(const std::string& title, std::chrono::milliseconds deadline) const
{
    const auto pid = static_cast<long>(process_.processId());
    return WaitUntil(
        [&] {
            std::vector<Window> found;
            CollectClients(display_.Get(), display_.Root(), pid, Shown::OrNot, 2, found);
            return std::any_of(found.begin(), found.end(),
                               [&](Window window) { return Title(display_.Get(), window) == title; });
        },
        deadline);
}

// With `shown` false it waits for the opposite: the first popup found answers false, and only a
// pass over the root's children without one answers true.
bool VelmoraProcess::WaitForPopup(std::chrono::milliseconds deadline, bool shown) const
{
    // Popups pass the window manager by: they stand on the root window unframed.
    Display* display = display_.Get();
    const auto pid = static_cast<long>(process_.processId());
    return WaitUntil(
        [&] {
            for (Window child : Children(display, display_.Root())) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable &&
                    attributes.override_redirect && WindowPid(display, child) == pid) {
                    return shown;
                }
            }
            return !shown;
        },
        deadline);
}

bool VelmoraProcess::WaitForMainWindow(std::chrono::milliseconds deadline)
{
    return WaitUntil(
        [&] {
            for (XWindowId window : ShownWindows()) {
                if (WindowWidth(display_.Get(), window) == kMainWindowWidth) {
                    mainWindow_ = window;
                    return true;
                }
            }
            return false;
        },
        deadline);
}

std::vector<XWindowId> VelmoraProcess::OtherWindows() const
{
    std::vector<XWindowId> others;
    for (XWindowId window : ShownWindows()) {
        // The width also rules out the main window before WaitForMainWindow has stored its id, as
        // when an error box is waited for first; the id rules it out should its width change.
        if (window != mainWindow_ && WindowWidth(display_.Get(), window) != kMainWindowWidth) {
            others.push_back(window);
        }
    }
    return others;
}

// Waits for exactly this many, not at least as many.
bool VelmoraProcess::WaitForOtherWindows(size_t count, std::chrono::milliseconds deadline) const
{
    return WaitUntil([&] { return OtherWindows().size() == count; }, deadline);
}

// Asks the main window to close with the WM_DELETE_WINDOW message a window manager sends for its
// close button. True means the process has ended, not just that the window is gone.
bool VelmoraProcess::Close(std::chrono::milliseconds deadline)
{
    Display* display = display_.Get();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = mainWindow_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, mainWindow_, False, NoEventMask, &event);
    // XSendEvent only queues the request, and the wait below watches the process, not the display;
    // the sync makes sure the message has gone out.
    XSync(display, False);
    return WaitUntil([&] { return !Running(); }, deadline);
}

// Needs no main window, unlike Close.
bool VelmoraProcess::EndBySignal(int signal, std::chrono::milliseconds deadline)
{
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    return WaitUntil([&] { return !Running(); }, deadline);
}

FinishedRun RunToEnd(const VelmoraHome& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment(home, {}));
    process.start(VELMORA_EXECUTABLE, arguments);
    // The event loop runs meanwhile, for whatever the program calls in this process.
    WaitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(60));
    // A crash is reported as -1. Standard error can be read here because the channels are not
    // forwarded, as they are in VelmoraProcess.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

// Waiting for the exact size keeps a half-written file from passing. A 61 by 37 capture at 24 bits
// has rows of 184 bytes, so it counts once it holds 54 + 184 * 37 = 6862 bytes.
bool WaitForFile(const fs::path& path, uintmax_t size, std::chrono::milliseconds deadline)
{
    return WaitUntil(
        [&] {
            std::error_code error;
            return fs::file_size(path, error) == size && !error;
        },
        deadline);
}

// A file that can't be opened gives an empty vector, so wait for the file before indexing into the
// result.
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace velmora::test_support
