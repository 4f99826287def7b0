#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "capture/capture_bitmap.h"

namespace velmora {

// A capture of the given depth copied from a made-up screen whose pixel at
// (x, y), top row first, is colour(x, y) as 0xRRGGBB.
inline CaptureBitmap MakeCapture(ColourDepth depth, int32_t width, int32_t height,
    const std::function<uint32_t(int32_t x, int32_t y)>& colour)
{
    std::vector<uint32_t> screen(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            screen[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour(x, y);
        }
    }
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(depth);
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    ScreenImage image;
    image.pixels = reinterpret_cast<const uint8_t*>(screen.data());
    image.width = width;
    image.height = height;
    image.bytesPerLine = width * 4;
    bitmap.CopyFromScreen(image);
    return bitmap;
}

// The sixteen-colour table as 0xRRGGBB, in its order.
inline const uint32_t kSixteenColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-output-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velmora
