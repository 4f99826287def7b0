/*
 * Runs the program under test on an X display and measures captures from a synthetic key press to
 * the finished file. The constructor writes the settings and starts the process; the first capture
 * then has to wait for the window, while later ones should alternate with the wait for idleness,
 * which also empties the save folder. The time of the last press links the two: the idle wait
 * counts from it. File times come from the folder watch and press times from here, both on the
 * steady clock, so they can be subtracted.
 */
#include "velmora_process.h"

#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/x_property.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include "program_home.h"
#include "spawn.h"

namespace velmora::compare {
namespace {

using Clock = VelmoraProcess::Clock;
using namespace std::chrono_literals;

// XGetWMHints returns null for a window without hints; otherwise the structure is Xlib's
// allocation and is freed here once the flag has been read.
bool Urgent(Display* display, Window window)
{
    XWMHints* hints = XGetWMHints(display, window);
    const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr) {
        XFree(hints);
    }
    return urgent;
}

}  // namespace

VelmoraProcess::VelmoraProcess(const std::string& executable, const std::filesystem::path& home, int pixelFormat,
    int fileType, bool preview)
    : saved_(home / "captures")
{
    // Has to precede the start, as the program is to find these settings then. The folder watch
    // already exists at this point, so no early file is missed.
    WriteProgramSettings(home, saved_.Folder(), pixelFormat, fileType, preview);
    // A session of its own, without a bus: one Velmora runs in a session, and
    // the user's own session may have one running already.
    std::filesystem::create_directories(home / "runtime");
    // The XDG rules want the runtime directory open to its owner alone.
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> environment = OwnEnvironmentWith({
        "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home / "no-bus").string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
        "VELMORA_MESSAGE_LOG=" + (home / "messages.log").string(),
        "QT_QPA_PLATFORM=xcb",
    });
    // The program's own output (sound and Qt warnings) goes to a log beside its settings.
    pid_ = Spawn({executable}, environment, (home / "velmora.log").string());
}

VelmoraProcess::~VelmoraProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits until the process is really gone, so it no longer writes into its home when the
        // caller goes on; the folder watch is destroyed after this.
        waitpid(pid_, nullptr, 0);
    }
}

Clock::time_point VelmoraProcess::Press(Display* display)
{
    // Looked up before the clock is read, because the first lookup may have to ask the server for
    // the keyboard map.
    const KeyCode key = XKeysymToKeycode(display, XK_Print);
    lastPress_ = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // Returns once the server has handled both events; without it they could stay in Xlib's
    // buffer. The release belongs to the press, or the key would remain held down for the next
    // one.
    XSync(display, False);
    return lastPress_;
}

double VelmoraProcess::TimedCapture(Display* display)
{
    const Clock::time_point pressed = Press(display);
    // Gives the oldest file not yet taken, so files of earlier presses must have been fetched
    // before, or this would time one of those.
    const auto file = NextClosedFile(20s);
    if (!file) {
        throw std::runtime_error("a press brought no file");
    }
    return std::chrono::duration<double, std::milli>(file->second - pressed).count();
}

Window VelmoraProcess::MainWindow(Display* display) const
{
    const auto clients = test_support::WindowProperty32(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
    for (unsigned long client : clients) {
        const unsigned long pid = test_support::WindowProperty32Item(display, client, "_NET_WM_PID", XA_CARDINAL);
        // Windows are matched by the process id they announce, and the first match in the window
        // manager's list is taken. A result of 0 means there is none yet.
        if (pid != 0 && static_cast<pid_t>(pid) == pid_) {
            return client;
        }
    }
    return 0;
}

double VelmoraProcess::FirstCapture(Display* display)
{
    const Clock::time_point deadline = Clock::now() + 30s;
    while (MainWindow(display) == 0) {
        if (Clock::now() > deadline) {
            throw std::runtime_error("the main window never showed");
        }
        std::this_thread::sleep_for(20ms);
    }
    // Start-up work that follows the first show (the window manager's frame,
    // the first paint) is not the capture's.
    std::this_thread::sleep_for(1s);
    const double milliseconds = TimedCapture(display);
    WaitUntilIdle(display);
    return milliseconds;
}

void VelmoraProcess::WaitUntilIdle(Display* display)
{
    // Counted from the press, so time already spent waiting for the file is not waited again.
    std::this_thread::sleep_until(lastPress_ + kCaptureAndFlash);
    const Window window = MainWindow(display);
    const Clock::time_point deadline = Clock::now() + 5s;
    // Goes on while the window carries the urgency hint, for 5 s at most; after that it continues
    // without an error. Without a window there is nothing to wait for.
    while (window != 0 && Urgent(display, window) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Removed only now: the preview reads the saved file after it is closed.
    saved_.RemoveSaved();
}

long VelmoraProcess::PeakResidentKib() const
{
    // The qualified name reaches the free function; unqualified, the member of the same name would
    // hide it.
    return velmora::compare::PeakResidentKib(pid_);
}

}  // namespace velmora::compare
