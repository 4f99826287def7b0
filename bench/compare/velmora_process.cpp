#include "velmora_process.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/x_property.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::compare {
namespace {

using Clock = VelmoraProcess::Clock;
using namespace std::chrono_literals;

// A capture's flash ends a second after the capture; what comes after the
// saved file (preview, clipboard) has its share of the margin.
constexpr auto kCaptureAndFlash = 1250ms;

void WriteSettings(const std::filesystem::path& home, const std::filesystem::path& saveFolder, int pixelFormat,
    int fileType, bool preview)
{
    const std::filesystem::path folder = home / "config" / "Halvane";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "Velmora.ini");
    out << "[Setting]\nSaveFolder=" << saveFolder.string() << "\nPixelFormat=" << pixelFormat
        << "\nFileType=" << fileType << "\nAfterPreview=" << (preview ? -1 : 0) << "\n";
}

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
    : saveFolder_(home / "captures")
{
    std::filesystem::create_directories(saveFolder_);
    WriteSettings(home, saveFolder_, pixelFormat, fileType, preview);
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // A capture is written to a hidden file and renamed to its name when
    // complete: the rename is the moment it is there.
    if (watch_ < 0 || inotify_add_watch(watch_, saveFolder_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("inotify is not available");
    }
    // A session of its own, without a bus: one Velmora runs in a session, and
    // the user's own session may have one running already.
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> own = {
        "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home / "no-bus").string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
        "VELMORA_MESSAGE_LOG=" + (home / "messages.log").string(),
        "QT_QPA_PLATFORM=xcb",
    };
    // The rest of this process's environment, where those do not replace it.
    std::vector<std::string> environment = own;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(own.begin(), own.end(), [&](const std::string& set) { return set.rfind(name, 0) == 0; })) {
            environment.push_back(variable);
        }
    }
    std::vector<char*> pointers;
    for (std::string& entry : environment) {
        pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
    std::array<char*, 2> arguments{const_cast<char*>(executable.c_str()), nullptr};
    // The program's own output (sound and Qt warnings) goes to a log beside its settings.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (home / "velmora.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int failed = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, arguments.data(), pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + executable);
    }
}

VelmoraProcess::~VelmoraProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (watch_ >= 0) {
        close(watch_);
    }
}

Clock::time_point VelmoraProcess::Press(Display* display)
{
    const KeyCode key = XKeysymToKeycode(display, XK_Print);
    lastPress_ = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    return lastPress_;
}

std::optional<std::pair<std::string, Clock::time_point>> VelmoraProcess::NextClosedFile(
    std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (closed_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{watch_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        const Clock::time_point seen = Clock::now();
        alignas(inotify_event) std::array<char, 4096> buffer{};
        const ssize_t length = read(watch_, buffer.data(), buffer.size());
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            if (event->len > 0 && event->name[0] != '.') {
                closed_.emplace_back(std::string(event->name), seen);
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    auto next = closed_.front();
    closed_.pop_front();
    return next;
}

double VelmoraProcess::TimedCapture(Display* display)
{
    const Clock::time_point pressed = Press(display);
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
    std::this_thread::sleep_until(lastPress_ + kCaptureAndFlash);
    const Window window = MainWindow(display);
    const Clock::time_point deadline = Clock::now() + 5s;
    while (window != 0 && Urgent(display, window) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Removed only now: the preview reads the saved file after it is closed.
    for (const auto& file : std::filesystem::directory_iterator(saveFolder_)) {
        std::filesystem::remove(file.path());
    }
}

long VelmoraProcess::PeakResidentKib() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM for the program");
}

}  // namespace velmora::compare
