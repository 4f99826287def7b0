#pragma once

#include <cstdint>

#include "capture/capture_bitmap.h"
#include "capture/capture_target.h"
#include "naming/file_naming.h"

namespace velmora {

// The format a capture is saved in; the value is its item's index in the
// format list (cboFileFormat) and the stored FileType.
enum class FileFormat : int32_t { Bmp = 0, Jpeg = 1, Png = 2 };

// The format list's index as a format: JPEG at 1, PNG at 2, BMP at any other,
// none chosen included.
constexpr FileFormat FileFormatAt(int32_t index)
{
    switch (index) {
    case static_cast<int32_t>(FileFormat::Jpeg):
        return FileFormat::Jpeg;
    case static_cast<int32_t>(FileFormat::Png):
        return FileFormat::Png;
    default:
        return FileFormat::Bmp;
    }
}

// What runs once the file is saved, in this order.
struct AfterCaptureOptions {
    bool copyToClipboard = false;
    bool preview = false;
    bool open = false;
    bool notify = false;
};

// One capture as the main window's controls ask for it at the press.
struct CaptureOptions {
    CaptureTarget target;
    // The names in the save folder and the number to take: the next file name.
    NextFile file;
    FileFormat format;
    ColourDepth depth;
    AfterCaptureOptions after;
};

}  // namespace velmora
