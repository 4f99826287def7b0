#pragma once

#include <cstdint>
#include <string>

#include "naming/capture_names.h"

namespace velmora {

// The names the next capture may take and the number of the one it takes
// unless that has been taken meanwhile: the one the next-name field shows.
struct NextFile {
    CaptureNames names;
    int32_t number;
};

// The naming of captures as the naming controls set it: the save folder, the
// head, the digit count and the format's extension make the names, and the
// next number is the first one free in the folder from the counter's start.
// A change reaches the next number at the next Update, as it reaches the
// next-name field at the next UpdateNextFileName.
class FileNaming {
public:
    void SetSaveFolder(std::string folder);
    void SetHead(std::string head);
    // The digit pattern becomes that many "0"s, none for 0 or less.
    void SetDigits(int32_t digits);
    // The format's extension as its list shows it; empty while none is chosen.
    void SetExtension(std::string extension);
    // Where the search for the next number starts: 1 at start and after a
    // reset, the counter's up-down after a click.
    void SetCounterStart(int32_t start);
    // A capture took this number: the search goes on from the one after it.
    void Take(int32_t number);
    // The next number becomes the first free one from the counter's start;
    // with every number from there on taken, the start itself, whose save
    // then says that it cannot be made.
    void Update();

    const std::string& Pattern() const { return pattern_; }
    int32_t NextFileNumber() const { return nextFileNumber_; }
    std::string NextName() const;
    NextFile Next() const;

private:
    CaptureNames Names() const;

    std::string saveFolder_;
    std::string head_;
    std::string pattern_;
    std::string extension_;
    int32_t counterStart_ = 1;
    int32_t nextFileNumber_ = 1;
};

}  // namespace velmora
