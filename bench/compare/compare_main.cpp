// velmora_compare backdrop
//     puts the photo-like picture on the root window of $DISPLAY
// velmora_compare run VELMORA WORK_FOLDER RUNS MEMORY_CAPTURES
//     times the program, the reference and the peers on $DISPLAY, a format at a
//     time, and prints the table; with MEMORY_CAPTURES above 0 the 24-bit BMP
//     run goes on to that many captures and reports the peak memory; then the
//     burst of ten presses, with the preview on and off.
//     VELMORA_COMPARE_ONLY=TEXT runs only the formats whose name holds TEXT
//     ("burst" runs only the burst).
// velmora_compare wayland VELMORA SESSION_ENV WORK_FOLDER RUNS MEMORY_CAPTURES SIZE
//     on the headless sway session of tests/swaybench/swaybench.sh (its
//     session.env), one output of SIZE (e.g. 1920x1080), as its user: times
//     the program's starts and its captures against grim's; with
//     MEMORY_CAPTURES above 0 it goes on to that many captures and reports the
//     peak memory; then the PNG files of a desktop picture against grim's
//     PNG files. Prints the tables.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "backdrop.h"
#include "burst.h"
#include "reference_pipeline.h"
#include "result_table.h"
#include "timed_run.h"
#include "velmora_process.h"
#include "wayland_run.h"

namespace velmora::compare {
namespace {

namespace fs = std::filesystem;

enum class Reference { Bmp, Jpeg, Nothing };

struct Peer {
    std::string name;
    std::vector<std::string> command;  // the output file is appended
};

struct Format {
    std::string name;
    int pixelFormat;
    int fileType;
    Reference reference;
    std::string extension;
    std::vector<Peer> peers;
};

std::vector<Format> Formats()
{
    const std::vector<std::string> import{"import", "-silent", "-window", "root"};
    const auto with = [&](std::vector<std::string> options) {
        std::vector<std::string> command = import;
        command.insert(command.end(), options.begin(), options.end());
        return command;
    };
    return {
        {"BMP 24 bits", 0, 0, Reference::Bmp, "bmp",
            {{"scrot", {"scrot", "-o", "-z"}}, {"maim", {"maim", "-f", "bmp"}}, {"import", with({"-type", "TrueColor"})}}},
        {"BMP 16 bits", 1, 0, Reference::Nothing, "bmp", {{"import", with({"-define", "bmp:subtype=RGB565"})}}},
        {"BMP 8 bits", 2, 0, Reference::Nothing, "bmp", {{"import", with({"-colors", "256"})}}},
        {"BMP 4 bits", 3, 0, Reference::Nothing, "bmp", {{"import", with({"-colors", "16"})}}},
        {"JPEG q90", 0, 1, Reference::Jpeg, "jpg",
            {{"scrot", {"scrot", "-o", "-z", "-q", "90"}}, {"maim", {"maim", "-f", "jpg", "-m", "9"}},
                {"import", with({"-quality", "90"})}}},
        {"PNG 24 bits", 0, 2, Reference::Nothing, "png",
            {{"scrot", {"scrot", "-o", "-z"}}, {"maim", {"maim", "-f", "png"}}, {"import", import}}},
    };
}

double RunPeer(const Peer& peer, const Format& format, const fs::path& folder)
{
    const fs::path file = folder / ("peer." + format.extension);
    std::vector<std::string> command = peer.command;
    command.push_back(peer.name == "import" && format.extension == "bmp" ? "BMP3:" + file.string() : file.string());
    if (format.pixelFormat == 1 && peer.name == "import") {
        command.back() = "BMP:" + file.string();  // the 5-6-5 subtype needs the newer BMP writer
    }
    const double milliseconds = TimedRun(command);
    fs::remove(file);
    return milliseconds;
}

double RunReference(ReferencePipeline& reference, Reference kind, const fs::path& folder)
{
    return kind == Reference::Bmp ? reference.SaveBmp((folder / "reference.bmp").string())
                                  : reference.SaveJpeg((folder / "reference.jpg").string());
}

// Windows of a program that has just ended can still be listed by the window
// manager; reading them fails harmlessly.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

int Run(const std::string& executable, const fs::path& work, int runs, int memoryCaptures)
{
    XSetErrorHandler(IgnoreXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open $DISPLAY");
    }
    const int screen = DefaultScreen(display);
    const std::string size = std::to_string(DisplayWidth(display, screen)) + "x" + std::to_string(DisplayHeight(display, screen));
    const fs::path peerFolder = work / "peers";
    fs::create_directories(peerFolder);
    std::vector<FormatTimes> table;
    std::vector<std::string> memory;
    const char* only = std::getenv("VELMORA_COMPARE_ONLY");
    {
        // The first capture of the first client on a fresh virtual display costs
        // the server more, whatever the client; one untimed run takes that.
        VelmoraProcess(executable, work / "warm-up", 0, 0, false).FirstCapture(display);
        ReferencePipeline reference(display);
        for (const Format& format : Formats()) {
            if (only != nullptr && format.name.find(only) == std::string::npos) {
                continue;
            }
            FormatTimes times{format.name, 0, {}, {}, {}};
            VelmoraProcess velmora(executable, work / ("home-" + std::to_string(table.size())), format.pixelFormat,
                format.fileType, false);
            times.first = velmora.FirstCapture(display);
            const long firstPeak = velmora.PeakResidentKib();
            for (int run = 0; run < runs; ++run) {
                times.velmora.push_back(velmora.TimedCapture(display));
                if (format.reference != Reference::Nothing) {
                    times.reference.push_back(RunReference(reference, format.reference, peerFolder));
                }
                for (const Peer& peer : format.peers) {
                    times.peers[peer.name].push_back(RunPeer(peer, format, peerFolder));
                }
                velmora.WaitUntilIdle(display);
            }
            if (memoryCaptures > 0 && format.pixelFormat == 0) {
                for (int capture = runs + 1; capture < memoryCaptures; ++capture) {
                    velmora.TimedCapture(display);
                    velmora.WaitUntilIdle(display);
                }
                memory.push_back(format.name + ": VmHWM " + std::to_string(firstPeak) + " KiB after the first capture, "
                    + std::to_string(velmora.PeakResidentKib()) + " KiB after " + std::to_string(std::max(memoryCaptures, runs + 1)));
            }
            std::cerr << format.name << " done\n";
            table.push_back(std::move(times));
        }
    }
    std::vector<BurstRow> bursts;
    if (only == nullptr || std::string("burst").find(only) != std::string::npos) {
        for (const bool preview : {true, false}) {
            VelmoraProcess velmora(executable, work / ("burst-" + std::to_string(preview)), 0, 0, preview);
            velmora.FirstCapture(display);
            const BurstTimes times = RunBurst(display, velmora);
            bursts.push_back({preview, times.pressToScreen, times.pressToFile});
            std::cerr << "burst with the preview " << (preview ? "on" : "off") << " done\n";
        }
    }
    XCloseDisplay(display);
    if (!table.empty()) {
        PrintTable(std::cout, size, table, {"scrot", "maim", "import"});
    }
    if (!bursts.empty()) {
        PrintBurstTable(std::cout, size, bursts);
    }
    for (const std::string& line : memory) {
        std::cout << "\n" << line << "\n";
    }
    return 0;
}

}  // namespace
}  // namespace velmora::compare

int main(int argc, char** argv)
{
    using namespace velmora::compare;
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (arguments.size() == 1 && arguments[0] == "backdrop") {
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) {
                throw std::runtime_error("cannot open $DISPLAY");
            }
            ShowPhotoBackdrop(display);
            XCloseDisplay(display);
            return 0;
        }
        if (arguments.size() == 5 && arguments[0] == "run") {
            return Run(arguments[1], arguments[2], std::stoi(arguments[3]), std::stoi(arguments[4]));
        }
        if (arguments.size() == 7 && arguments[0] == "wayland") {
            RunWayland(arguments[1], arguments[2], arguments[3], std::stoi(arguments[4]), std::stoi(arguments[5]),
                arguments[6]);
            return 0;
        }
        std::cerr << "usage: velmora_compare backdrop | run VELMORA WORK_FOLDER RUNS MEMORY_CAPTURES\n"
                     "       | wayland VELMORA SESSION_ENV WORK_FOLDER RUNS MEMORY_CAPTURES SIZE\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "velmora_compare: " << error.what() << "\n";
        return 1;
    }
}
