#include "platform/wayland/output_pixels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <wayland-client-protocol.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// DRM fourcc codes that wl_shm uses beside its own two.
constexpr uint32_t kXbgr8888 = 0x34324258;
constexpr uint32_t kAbgr8888 = 0x34324241;

uint32_t Xrgb(uint32_t pixel, bool blueFirst)
{
    return blueFirst ? (pixel & 0x0000FF00) | ((pixel & 0xFF) << 16) | ((pixel >> 16) & 0xFF) : pixel;
}

}  // namespace

std::optional<std::string> UnreadableFormat(uint32_t format)
{
    if (format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 || format == kXbgr8888 ||
        format == kAbgr8888) {
        return std::nullopt;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", format);
    return std::string("画面の画素形式 ") + hex + " には対応していません";
}

void PlaceOutputPicture(const OutputPicture& picture, const ScreenRect& place, const ScreenRect& layoutArea,
                        std::vector<uint32_t>& layout)
{
    if (picture.width <= 0 || picture.height <= 0 || place.Width() <= 0 || place.Height() <= 0) {
        return;
    }
    if ((picture.width > picture.height) != (place.Width() > place.Height()) && picture.width != picture.height &&
        place.Width() != place.Height()) {
        throw PlatformError("回転した出力の画面には対応していません");
    }
    const bool blueFirst = picture.format == kXbgr8888 || picture.format == kAbgr8888;
    const bool sameSize = picture.width == place.Width() && picture.height == place.Height();
    const int32_t top = std::max(place.top, layoutArea.top);
    const int32_t bottom = std::min(place.bottom, layoutArea.bottom);
    const int32_t left = std::max(place.left, layoutArea.left);
    const int32_t right = std::min(place.right, layoutArea.right);
    for (int32_t y = top; y < bottom; ++y) {
        int32_t row = static_cast<int32_t>(static_cast<int64_t>(y - place.top) * picture.height / place.Height());
        if (picture.upsideDown) {
            row = picture.height - 1 - row;
        }
        const auto* source = reinterpret_cast<const uint32_t*>(picture.pixels + static_cast<ptrdiff_t>(row) * picture.bytesPerLine);
        uint32_t* destination =
            layout.data() + static_cast<size_t>(y - layoutArea.top) * static_cast<size_t>(layoutArea.Width());
        for (int32_t x = left; x < right; ++x) {
            const int32_t column =
                sameSize ? x - place.left
                         : static_cast<int32_t>(static_cast<int64_t>(x - place.left) * picture.width / place.Width());
            destination[x - layoutArea.left] = Xrgb(source[column], blueFirst);
        }
    }
}

}  // namespace velmora
