#pragma once

#include <string>

namespace velmora {

// Where the preview option shows the saved file: the main window's preview control.
class PreviewDisplay {
public:
    virtual ~PreviewDisplay() = default;

    // Reads the file with the reader its extension names; on failure throws
    // PlatformError and keeps the picture shown before.
    virtual void LoadFromFile(const std::string& path) = 0;
};

}  // namespace velmora
