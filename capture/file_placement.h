#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// FileStream's file as each system writes it and gives it its name.
class FilePlacement {
public:
    enum class Outcome { Placed, Taken, Refused, WriteFailed };

    virtual ~FilePlacement() = default;
    // False when the file does not take every byte.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    // Gives the file, closed and complete, the name in its folder unless
    // something holds that name already.
    virtual Outcome PlaceAt(const std::string& name) = 0;
};

// A new file in the folder (a path up to and with its last "/", or "."), not
// yet named; nullptr when the folder takes none.
std::unique_ptr<FilePlacement> OpenFilePlacement(const std::string& folder);

// A hidden temporary name for such a file where the file system cannot
// leave it unnamed, and the test for one; one of 2^64, from `bits`.
std::string CaptureTemporaryName(unsigned long long bits);
bool IsCaptureTemporary(std::string_view name);

}  // namespace velmora
