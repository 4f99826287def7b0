#pragma once

#include <cstdint>
#include <span>

#include "platform/x11/x11_headers.h"

namespace velmora {

// Whether the image's pixels already are native-endian 32-bit words.
bool HasNativeWords(const XImage& image);

// Copies count pixels of one image row, from column first on, as native-endian
// 32-bit words: the pixel values themselves when colours is empty (a visual
// with channel masks), else each value's colour from colours (an indexed
// visual's colormap, 0x00RRGGBB; black past its end). Reads images of 1, 4, 8,
// 16, 24 and 32 bits per pixel; throws PlatformError for other layouts.
void CopyRowAsWords(const XImage& image, int32_t row, int32_t first, int32_t count,
                    std::span<const uint32_t> colours, uint32_t* destination);

}  // namespace velmora
