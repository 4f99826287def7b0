#include "velmora_process.h"

#include <array>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <X11/keysym.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::compare {
namespace {

using Clock = std::chrono::steady_clock;

// The flash after a capture takes a second, during which the next press waits.
constexpr auto kFlash = std::chrono::milliseconds(1150);

void WriteSettings(const std::filesystem::path& home, const std::filesystem::path& saveFolder, int pixelFormat,
    int fileType)
{
    const std::filesystem::path folder = home / "config" / "Halvane";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "Velmora.ini");
    out << "[Setting]\nSaveFolder=" << saveFolder.string() << "\nPixelFormat=" << pixelFormat
        << "\nFileType=" << fileType << "\nAfterPreview=0\n";
}

// The name of a file closed after writing, or empty when none came in time.
std::string WaitForClosedFile(int watch, std::chrono::milliseconds timeout)
{
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
        return {};
    }
    alignas(inotify_event) std::array<char, 4096> buffer{};
    const ssize_t length = read(watch, buffer.data(), buffer.size());
    if (length < static_cast<ssize_t>(sizeof(inotify_event))) {
        return {};
    }
    const auto* event = reinterpret_cast<const inotify_event*>(buffer.data());
    return event->len > 0 ? std::string(event->name) : std::string();
}

}  // namespace

VelmoraProcess::VelmoraProcess(const std::string& executable, const std::filesystem::path& home, int pixelFormat,
    int fileType)
    : saveFolder_(home / "captures")
{
    std::filesystem::create_directories(saveFolder_);
    WriteSettings(home, saveFolder_, pixelFormat, fileType);
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch_ < 0 || inotify_add_watch(watch_, saveFolder_.c_str(), IN_CLOSE_WRITE) < 0) {
        throw std::runtime_error("inotify is not available");
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    environment.push_back("XDG_DATA_HOME=" + (home / "data").string());
    environment.push_back("VELMORA_MESSAGE_LOG=" + (home / "messages.log").string());
    environment.push_back("QT_QPA_PLATFORM=xcb");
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

double VelmoraProcess::PressAndWait(Display* display, std::chrono::milliseconds timeout)
{
    const KeyCode key = XKeysymToKeycode(display, XK_Print);
    lastPress_ = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    const std::string name = WaitForClosedFile(watch_, timeout);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - lastPress_).count();
    if (name.empty()) {
        return -1;
    }
    std::filesystem::remove(saveFolder_ / name);
    return milliseconds;
}

void VelmoraProcess::WaitUntilCapturing(Display* display)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (PressAndWait(display, std::chrono::milliseconds(500)) < 0) {
        if (Clock::now() > deadline) {
            throw std::runtime_error("the program never captured");
        }
        // A press that came during start-up may still be answered.
        std::this_thread::sleep_for(kFlash);
        char buffer[4096];
        while (read(watch_, buffer, sizeof buffer) > 0) {
        }
    }
    WaitOutFlash();
}

double VelmoraProcess::TimedCapture(Display* display)
{
    const double milliseconds = PressAndWait(display, std::chrono::seconds(20));
    if (milliseconds < 0) {
        throw std::runtime_error("a press brought no file");
    }
    return milliseconds;
}

void VelmoraProcess::WaitOutFlash() const
{
    std::this_thread::sleep_until(lastPress_ + kFlash);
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
