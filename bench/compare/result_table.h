#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::compare {

// The times of one output format: the program's first capture after its start
// and its later press-to-file times, the in-process reference's and each peer
// tool's whole-process times.
struct FormatTimes {
    std::string name;
    double first = 0;
    std::vector<double> velmora;
    std::vector<double> reference;
    std::map<std::string, std::vector<double>> peers;
};

double Median(std::vector<double> values);

// One line a format: medians in milliseconds, the program against the
// reference and against the 24-bit capture, and how many times longer each
// peer took than the program.
void PrintTable(std::ostream& out, const std::string& title, const std::vector<FormatTimes>& formats,
    const std::vector<std::string>& peerNames);

// The file times of one burst, with the preview on or off.
struct BurstRow {
    bool preview;
    std::vector<double> pressToScreen;
    std::vector<double> pressToFile;
};

// One line a burst: each file's delay from its press to the screen it shows,
// the largest of them, and the press-to-file times with their median and largest.
void PrintBurstTable(std::ostream& out, const std::string& title, const std::vector<BurstRow>& rows);

// A screen size on Wayland: the program's starts to its main window, its
// first capture after the start and its later press-to-file times, and
// grim's whole-process times, run alternately with them.
struct WaylandRow {
    std::string size;
    std::vector<double> startToWindow;
    double first = 0;
    std::vector<double> velmora;
    std::vector<double> grim;
};

// Medians in milliseconds, the program against grim, and the starts' median
// and largest.
void PrintWaylandTable(std::ostream& out, const WaylandRow& row);
// The PNG captures of a row without starts: medians in milliseconds, and how
// many times longer grim took than the program.
void PrintWaylandPngTable(std::ostream& out, const WaylandRow& row);

}  // namespace velmora::compare
