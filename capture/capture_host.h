#pragma once

#include <cstdint>
#include <string>

#include "capture/capture_bitmap.h"
#include "naming/file_naming.h"

namespace velmora {

// The main-window state and operations one capture reads and writes, each at
// the moment the capture needs it.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;

    // The depth of the first checked capture-resolution item; Bits24 when none is.
    virtual ColourDepth CheckedColourDepth() = 0;
    // The selected item of cboFileFormat: 0 BMP, 1 JPG, -1 none.
    virtual int32_t FileFormatIndex() = 0;
    virtual NextFile NextSaveFile() = 0;
    virtual bool CopyClipChecked() = 0;
    virtual bool AfterPreviewChecked() = 0;
    virtual bool AfterOpenChecked() = 0;

    virtual void SetSizeText(const std::string& text) = 0;
    virtual void SetLastSaveFileText(const std::string& text) = 0;
    // The capture took the name of this number: the counter goes on from the
    // number after it, its up-down to match (UpdateNextFileName).
    virtual void AdvanceNextFileNumber(int32_t taken) = 0;
    // The capture's file is saved, its name recorded and the counter advanced;
    // the after-capture options are still to run.
    virtual void CaptureSaved() = 0;
    // Loads the saved file into imgPreview; throws PlatformError.
    virtual void LoadPreview(const std::string& path) = 0;
    // Opens the file in the application associated with its type; reports
    // its own failures.
    virtual void OpenWithAssociatedApplication(const std::string& path) = 0;

    // The application-wide busy cursor on, or the normal cursor again.
    virtual void SetBusyCursor(bool busy) = 0;
};

}  // namespace velmora
