/*
 * Prepares a program's settings file before it starts and reads its peak memory from /proc while
 * it runs.
 */
#include "program_home.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::compare {

void WriteProgramSettings(const std::filesystem::path& home, const std::filesystem::path& saveFolder,
    int pixelFormat, int fileType, bool preview)
{
    const std::filesystem::path folder = home / "config" / "Halvane";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "Velmora.ini");
    out << "[Setting]\nSaveFolder=" << saveFolder.string() << "\nPixelFormat=" << pixelFormat
        << "\nFileType=" << fileType << "\nAfterPreview=" << (preview ? -1 : 0) << "\n";
}

long PeakResidentKib(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching from position 0 backwards matches only at the start of the line.
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of the label; stol passes over the blanks and stops before
            // the unit.
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM for the program");
}

}  // namespace velmora::compare
