/*
 * Formats benchmark samples as Markdown tables and writes them to the caller's stream. Lists of
 * times are reduced to one cell by the small helpers at the top, which print a dash where a list
 * has no samples, so a tool that was not run still fills its column. Ratios are quotients of
 * medians, not medians of quotients. The header, the separator line and the row code of a table
 * are written apart from one another, so a column added to one has to be added to the other two at
 * the same place.
 */
#include "result_table.h"

#include <algorithm>
#include <cstdio>

namespace velmora::compare {
namespace {

// The buffer holds 31 characters and the terminator; snprintf cuts a longer text off instead of
// writing past the end.
std::string Fixed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The empty check comes first because Median needs at least one value.
std::string Cell(const std::vector<double>& times, const char* format = "%.1f")
{
    return times.empty() ? "-" : Fixed(format, Median(times));
}

// Divides the medians, so the two lists may differ in length: {30, 10, 20} over {10} gives 20 /
// 10, printed as 2.00. One empty side is enough for a dash.
std::string Ratio(const std::vector<double>& over, const std::vector<double>& under)
{
    return over.empty() || under.empty() ? "-" : Fixed("%.2f", Median(over) / Median(under));
}

std::string Largest(const std::vector<double>& times)
{
    return times.empty() ? std::string("-") : Fixed("%.1f", *std::max_element(times.begin(), times.end()));
}

}  // namespace

// Takes its own copy, so sorting leaves the caller's samples in the order they were measured. The
// list must not be empty: with size 0 the even branch would index before the first element. For
// {4, 1, 3, 2} the sorted middle is index 2 and the result is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintTable(std::ostream& out, const std::string& title, const std::vector<FormatTimes>& formats,
    const std::vector<std::string>& peerNames)
{
    out << "\n" << title << " (medians in ms; x = times the program's press-to-file time)\n\n";
    out << "| format | runs | velmora | first | reference | velmora/reference | velmora/24-bit |";
    for (const std::string& peer : peerNames) {
        out << " " << peer << " | x |";
    }
    out << "\n|---|---|---|---|---|---|---|";
    for (size_t i = 0; i < peerNames.size(); ++i) {
        out << "---|---|";
    }
    out << "\n";
    // The baseline of the last fixed column is looked for in the first entry alone, so that format
    // has to come first and the list must have at least one entry. Under another name the baseline
    // is empty and the column shows dashes; the baseline's own row shows 1.00.
    const std::vector<double>& bits24 = formats.front().name == "BMP 24 bits" ? formats.front().velmora : std::vector<double>{};
    for (const FormatTimes& format : formats) {
        out << "| " << format.name << " | " << format.velmora.size() << " | " << Cell(format.velmora) << " | "
            << Fixed("%.1f", format.first) << " | " << Cell(format.reference) << " | " << Ratio(format.velmora, format.reference) << " | "
            << Ratio(format.velmora, bits24) << " |";
        for (const std::string& peer : peerNames) {
            const auto times = format.peers.find(peer);
            const std::vector<double> none;
            // A peer without times for this format still gets its two cells, both dashes, which
            // keeps the row as wide as the header. The ratio is the peer's time over the
            // program's: 300 ms against 20 ms prints 15.00.
            const std::vector<double>& peerTimes = times == format.peers.end() ? none : times->second;
            out << " " << Cell(peerTimes, "%.0f") << " | " << Ratio(peerTimes, format.velmora) << " |";
        }
        out << "\n";
    }
}

void PrintBurstTable(std::ostream& out, const std::string& title, const std::vector<BurstRow>& rows)
{
    // Keeps the order of the samples, so the position in the cell tells which file it was: {12.4,
    // 30.6} becomes "12 31". An empty list leaves the cell blank, without a dash.
    const auto list = [](const std::vector<double>& times) {
        std::string text;
        for (double time : times) {
            text += (text.empty() ? "" : " ") + Fixed("%.0f", time);
        }
        return text;
    };
    out << "\n" << title << ", burst: 10 presses 0.1 s apart, the screen changing every 20 ms (ms)\n\n";
    out << "| preview | press to the screen shown, each file | largest | press to file, each file | median | largest |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const BurstRow& row : rows) {
        out << "| " << (row.preview ? "on" : "off") << " | " << list(row.pressToScreen) << " | "
            << Largest(row.pressToScreen) << " | " << list(row.pressToFile) << " | " << Cell(row.pressToFile) << " | "
            << Largest(row.pressToFile) << " |\n";
    }
}

void PrintWaylandTable(std::ostream& out, const WaylandRow& row)
{
    out << "\nWayland " << row.size << ", headless sway (medians in ms; velmora/grim: the program's time over grim's)\n\n";
    out << "| screen | runs | velmora | first | grim | velmora/grim | starts | start to window | largest |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    out << "| " << row.size << " | " << row.velmora.size() << " | " << Cell(row.velmora) << " | "
        << Fixed("%.1f", row.first) << " | " << Cell(row.grim) << " | " << Ratio(row.velmora, row.grim) << " | "
        << row.startToWindow.size() << " | " << Cell(row.startToWindow) << " | " << Largest(row.startToWindow)
        << " |\n";
}

void PrintWaylandPngTable(std::ostream& out, const WaylandRow& row)
{
    out << "\nWayland " << row.size << ", PNG files of the desktop picture, headless sway (medians in ms; x: grim's "
        << "time over the program's)\n\n";
    out << "| screen | runs | velmora | first | grim | x |\n";
    out << "|---|---|---|---|---|---|\n";
    // The quotient is turned round compared with the table above: grim at 90 ms and the program at
    // 30 ms print 3.00, so more than 1 means the program was faster.
    out << "| " << row.size << " | " << row.velmora.size() << " | " << Cell(row.velmora) << " | "
        << Fixed("%.1f", row.first) << " | " << Cell(row.grim) << " | " << Ratio(row.grim, row.velmora) << " |\n";
}

}  // namespace velmora::compare
