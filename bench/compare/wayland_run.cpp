#include "wayland_run.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

#include "backdrop.h"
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
constexpr int kMemoryCheckpoint = 50;

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Grim(const SwayUser& user, const fs::path& file)
{
    return TimedRun(user.Command({"grim", "-t", "ppm", file.string()}), user.Environment());
}

// The output shows the picture at its size; returns once grim's picture is it.
void ShowPhoto(const SwayUser& user, const fs::path& folder, const std::string& size)
{
    const size_t cross = size.find('x');
    const fs::path photo = folder / "photo.ppm";
    WritePhotoPpm(photo, std::stoi(size.substr(0, cross)), std::stoi(size.substr(cross + 1)));
    user.Message({"output", "*", "bg", photo.string(), "stretch"});
    const std::string expected = Contents(photo);
    const fs::path screen = folder / "screen.ppm";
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

}  // namespace

void RunWayland(const fs::path& executable, const fs::path& sessionEnvironment, const fs::path& work, int runs,
    int memoryCaptures, const std::string& size)
{
    const SwayUser user(sessionEnvironment);
    fs::create_directories(work);
    user.GiveToUser(work);
    ShowPhoto(user, work, size);
    WaylandRow row{size, {}, 0, {}, {}};
    std::optional<WaylandVelmora> velmora;
    for (int start = 0; start < kStarts; ++start) {
        velmora.reset();
        velmora.emplace(user, executable, work / ("home-" + std::to_string(start)));
        row.startToWindow.push_back(velmora->StartToWindow());
    }
    row.first = velmora->TimedCapture();
    velmora->WaitUntilIdle();
    const long firstPeak = velmora->PeakResidentKib();
    const fs::path grimFile = work / "grim.ppm";
    for (int run = 0; run < runs; ++run) {
        row.velmora.push_back(velmora->TimedCapture());
        row.grim.push_back(Grim(user, grimFile));
        fs::remove(grimFile);
        velmora->WaitUntilIdle();
    }
    std::string memory;
    if (memoryCaptures > 0) {
        memory = "VmHWM " + std::to_string(firstPeak) + " KiB after the first capture";
        for (int capture = runs + 2; capture <= memoryCaptures; ++capture) {
            velmora->TimedCapture();
            velmora->WaitUntilIdle();
            if (capture == kMemoryCheckpoint && memoryCaptures > kMemoryCheckpoint) {
                memory += ", " + std::to_string(velmora->PeakResidentKib()) + " KiB after " +
                    std::to_string(kMemoryCheckpoint);
            }
        }
        memory += ", " + std::to_string(velmora->PeakResidentKib()) + " KiB after " +
            std::to_string(std::max(memoryCaptures, runs + 1));
    }
    PrintWaylandTable(std::cout, row);
    if (!memory.empty()) {
        std::cout << "\nPeak resident memory on Wayland at " << size << ": " << memory << "\n";
    }
}

}  // namespace velmora::compare
