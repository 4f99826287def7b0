#pragma once

#include <cstdint>

#include "platform/x11/x11_headers.h"

namespace velmora {

// Whether the image's pixels already are native-endian 32-bit words.
bool HasNativeWords(const XImage& image);

// Copies count pixels of one image row, from column first on, as native-endian
// 32-bit words. Throws PlatformError for layouts below 16 bits per pixel.
void CopyRowAsWords(const XImage& image, int32_t row, int32_t first, int32_t count, uint32_t* destination);

}  // namespace velmora
