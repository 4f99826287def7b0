/*
 * Renders the desktop picture once as a QImage and feeds its rows, top to bottom, to the shared
 * PPM writer.
 */
#include "desktop_ppm.h"

#include <cstdint>

// Qt's headers before Xlib's, which the backdrop's header brings.
#include "bench/desktop_picture.h"

#include "backdrop.h"

namespace velmora::compare {

void WriteDesktopPpm(const std::filesystem::path& path, int width, int height)
{
    const QImage picture = bench::DesktopPicture(width, height);
    WritePpm(path, width, height, [&](const auto& put) {
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // Drops the top byte, so 0xFF123456 is passed on as 0x123456.
                put(x, y, row[x] & 0xFFFFFF);
            }
        }
    });
}

}  // namespace velmora::compare
