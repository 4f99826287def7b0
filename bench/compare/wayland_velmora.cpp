/*
 * Runs a private copy of the program inside a sway session and times it from outside. The
 * constructor prepares the home, starts the process and measures the time until its window shows;
 * TimedCapture then starts a second, short-lived process and takes the end time from the watch on
 * the save folder. WaitUntilIdle relies on the start time that TimedCapture stored, so it belongs
 * between one timed capture and the next.
 */
#include "wayland_velmora.h"

#include <csignal>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>

#include "program_home.h"
#include "spawn.h"
#include "sway_window_events.h"

namespace velmora::compare {
namespace {

using namespace std::chrono_literals;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

WaylandVelmora::WaylandVelmora(const SwayUser& user, const std::filesystem::path& executable,
    const std::filesystem::path& home, int fileType)
    : user_(user), home_(home), program_(home / "velmora"), saved_(home / "captures")
{
    WriteProgramSettings(home_, saved_.Folder(), 0, fileType, false);
    std::filesystem::copy_file(executable, program_, std::filesystem::copy_options::overwrite_existing);
    // Ownership is handed over after the settings and the copy are in place, because this process
    // creates them under its own user.
    for (const std::filesystem::path& path : {home_, home_ / "config", home_ / "config" / "Halvane",
             home_ / "config" / "Halvane" / "Velmora.ini", saved_.Folder(), program_}) {
        user_.GiveToUser(path);
    }
    // Subscribed before the start, so that no window can come unseen.
    SwayWindowEvents events(user_.Socket());
    const Clock::time_point started = Clock::now();
    pid_ = Spawn(user_.Command({program_.string()}), Environment(), (home_ / "velmora.log").string());
    const auto shown = events.NewWindowOf(pid_, 30s);
    if (!shown) {
        throw std::runtime_error("the main window never showed");
    }
    startToWindow_ = Milliseconds(*shown - started);
    // Start-up work that follows the first show is not the capture's.
    std::this_thread::sleep_for(1s);
}

WaylandVelmora::~WaylandVelmora()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::vector<std::string> WaylandVelmora::Environment() const
{
    return user_.Environment({"HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
        "XDG_DATA_HOME=" + (home_ / "data").string(), "VELMORA_MESSAGE_LOG=" + (home_ / "messages.log").string()});
}

double WaylandVelmora::TimedCapture()
{
    lastCapture_ = Clock::now();
    const pid_t request = Spawn(user_.Command({program_.string(), "--capture", "full"}), Environment(),
        (home_ / "capture.log").string());
    const auto file = saved_.NextClosedFile(20s);
    // EndedWell stands first so that it is called for the request even when no file came.
    if (!EndedWell(request) || !file) {
        throw std::runtime_error("velmora --capture full saved no file");
    }
    // The end is the time the watch reported, so waiting for the request to finish adds nothing to
    // the result.
    return Milliseconds(file->second - lastCapture_);
}

void WaylandVelmora::WaitUntilIdle()
{
    // Counted from the start of the capture, so time already spent since then shortens the sleep.
    std::this_thread::sleep_until(lastCapture_ + kCaptureAndFlash);
    saved_.RemoveSaved();
}

long WaylandVelmora::PeakResidentKib() const
{
    return velmora::compare::PeakResidentKib(pid_);
}

}  // namespace velmora::compare
