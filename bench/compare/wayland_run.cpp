/*
 * Benchmarks captures in a headless sway session against grim and prints the tables. A known
 * picture is put on the screen first and checked, so both tools are measured on the same content.
 * The program is then started several times for its window times, and the last process goes on to
 * the timed captures and the optional memory run. A second part repeats the captures as PNG with
 * another picture and a new process. Printing comes last, so a failure on the way leaves no
 * partial tables.
 */
#include "wayland_run.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

#include "backdrop.h"
#include "desktop_ppm.h"
#include "result_table.h"
#include "sway_user.h"
#include "timed_run.h"
#include "wayland_velmora.h"

namespace velmora::compare {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each start is a process of its own; the last one takes the captures.
constexpr int kStarts = 5;
// The capture after which a longer memory run takes one reading in between.
constexpr int kMemoryCheckpoint = 50;

// Read in binary and whole for a byte comparison; a file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// PPM is uncompressed, so the time holds no compression and the file can be compared directly with
// the picture that was set.
double Grim(const SwayUser& user, const fs::path& file)
{
    return TimedRun(user.Command({"grim", "-t", "ppm", file.string()}), user.Environment());
}

// grim's PNG file, at its default compression (zlib's level 6).
double GrimPng(const SwayUser& user, const fs::path& file)
{
    return TimedRun(user.Command({"grim", file.string()}), user.Environment());
}

// The output shows the picture that `write(path, width, height)` writes at
// its size as a PPM file; returns once grim's picture is it.
template <class Write>
void ShowPicture(const SwayUser& user, const fs::path& folder, const std::string& size, Write&& write)
{
    // "1920x1080" splits at index 4 into 1920 and 1080.
    const size_t cross = size.find('x');
    const fs::path picture = folder / "picture.ppm";
    write(picture, std::stoi(size.substr(0, cross)), std::stoi(size.substr(cross + 1)));
    user.Message({"output", "*", "bg", picture.string(), "stretch"});
    // The whole files are compared, header included, so `write` has to lay out its header just as
    // grim does.
    const std::string expected = Contents(picture);
    const fs::path screen = folder / "screen.ppm";
    // sway draws the background some time after accepting the command, so grim is asked again
    // until it matches. The pauses alone add up to 10 s before this gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Grim(user, screen);
        if (Contents(screen) == expected) {
            fs::remove(screen);
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    throw std::runtime_error("sway never showed the picture at " + size);
}

// The program's captures alternately with `peer`'s runs into `file`, which
// is removed after each.
template <class Peer>
void Alternate(WaylandVelmora& velmora, int runs, const fs::path& file, Peer&& peer, WaylandRow& row)
{
    // Taking turns exposes both tools to the same drift in the machine's load. The program is left
    // to become idle before the next round, so that its after-work does not run into the next
    // timing.
    for (int run = 0; run < runs; ++run) {
        row.velmora.push_back(velmora.TimedCapture());
        row.grim.push_back(peer(file));
        fs::remove(file);
        velmora.WaitUntilIdle();
    }
}

}  // namespace

void RunWayland(const fs::path& executable, const fs::path& sessionEnvironment, const fs::path& work, int runs,
    int memoryCaptures, const std::string& size)
{
    const SwayUser user(sessionEnvironment);
    fs::create_directories(work);
    // grim and the program run as that user and write their files here.
    user.GiveToUser(work);
    ShowPicture(user, work, size, WritePhotoPpm);
    WaylandRow row{size, {}, 0, {}, {}};
    std::optional<WaylandVelmora> velmora;
    for (int start = 0; start < kStarts; ++start) {
        velmora.reset();
        // A home of its own for each start keeps settings and other files of the previous one from
        // affecting it.
        velmora.emplace(user, executable, work / ("home-" + std::to_string(start)), 0);
        row.startToWindow.push_back(velmora->StartToWindow());
    }
    // Kept apart from the list, so the first capture does not enter the median.
    row.first = velmora->TimedCapture();
    velmora->WaitUntilIdle();
    // Read before the other captures, because a peak can only grow.
    const long firstPeak = velmora->PeakResidentKib();
    Alternate(*velmora, runs, work / "grim.ppm", [&](const fs::path& file) { return Grim(user, file); }, row);
    std::string memory;
    if (memoryCaptures > 0) {
        memory = "VmHWM " + std::to_string(firstPeak) + " KiB after the first capture";
        // The first capture and the alternating ones make runs + 1 so far, so counting continues
        // at runs + 2. With 20 runs and 200 memory captures this makes numbers 22 to 200.
        for (int capture = runs + 2; capture <= memoryCaptures; ++capture) {
            velmora->TimedCapture();
            velmora->WaitUntilIdle();
            // Left out when the total is the checkpoint itself, which the final reading covers.
            // With 49 runs or more the count starts beyond 50 and there is no reading in between.
            if (capture == kMemoryCheckpoint && memoryCaptures > kMemoryCheckpoint) {
                memory += ", " + std::to_string(velmora->PeakResidentKib()) + " KiB after " +
                    std::to_string(kMemoryCheckpoint);
            }
        }
        memory += ", " + std::to_string(velmora->PeakResidentKib()) + " KiB after " +
            std::to_string(std::max(memoryCaptures, runs + 1));
    }
    velmora.reset();

    // PNG files of the desktop picture, alternately with grim's.
    ShowPicture(user, work, size, WriteDesktopPpm);
    // The window times stay empty, since the PNG table has no column for them.
    WaylandRow png{size, {}, 0, {}, {}};
    velmora.emplace(user, executable, work / "home-png", 2);
    png.first = velmora->TimedCapture();
    velmora->WaitUntilIdle();
    Alternate(*velmora, runs, work / "grim.png", [&](const fs::path& file) { return GrimPng(user, file); }, png);

    PrintWaylandTable(std::cout, row);
    if (!memory.empty()) {
        std::cout << "\nPeak resident memory on Wayland at " << size << ": " << memory << "\n";
    }
    PrintWaylandPngTable(std::cout, png);
}

}  // namespace velmora::compare
