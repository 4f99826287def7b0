#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The digit pattern for a serial number of `digits` digits: that many "0"s,
// empty for 0 or less.
std::string SerialPattern(int32_t digits);

// The next file name: head, the counter zero-padded to the pattern's length
// (a minimum width, never a cut), ".", and the extension (may be empty).
std::string BuildNextFileName(const std::string& head, const std::string& pattern,
                              int32_t nextFileNumber, const std::string& extension);

// The position the counter's up-down is given after a capture: the counter's
// low 16 bits as a signed number.
int16_t CounterUpDownPosition(int32_t nextFileNumber);

// A folder text and a file name joined with "/" unless the folder already ends in one.
std::string JoinFolder(const std::string& folder, const std::string& name);

// The part of a path from the last "." after the last "/" and ":", dot included;
// empty when there is none.
std::string FileExtension(const std::string& path);

}  // namespace velmora
