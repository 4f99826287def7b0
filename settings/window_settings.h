#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The main window's stored settings: its place and the values of its
// controls, as the start reads them and the close writes them. The numbers
// are the stored ones, unchecked: the window decides what it makes of values
// without a control to match.
struct WindowSettings {
    int32_t left = 0;
    int32_t top = 0;
    std::string saveFolder;
    std::string fileHeader;
    int32_t fileSerNum = 0;
    int32_t fileType = 0;
    bool copyClip = false;
    bool afterPreview = false;
    bool afterOpen = false;
    bool afterNotify = false;
    int32_t pixelFormat = 0;

    bool operator==(const WindowSettings&) const = default;
};

// The eleven values in one batch of reads, each the setting's default where the
// file does not hold it. Throws SettingsError.
WindowSettings ReadWindowSettings(const std::string& settingsFile);

// The eleven values in one batch of writes, in the order above: all of them
// reach the file together, or none. Throws SettingsError.
void WriteWindowSettings(const std::string& settingsFile, const WindowSettings& values);

}  // namespace velmora
