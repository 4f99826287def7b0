#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_bitmap.h"
#include "capture/file_stream.h"
#include "capture/zlib_strips.h"
#include "platform/screen_image.h"

namespace velmora {

// Saves captures as PNG files: 24- and 16-bit captures as 8-bit RGB (16 bits
// in the colours their reduction left), 8- and 4-bit ones as palette images
// of the depth's colour table, the same indices as the BMP's. The rows are
// compressed in strips on the cores the process may use. Its compressors and
// buffers are kept from one capture to the next, so that no capture pays for
// fresh pages or the compressors' tables.
class PngWriter {
public:
    // Writes the file of the screen reduced to the depth, rows a few at a time
    // into the buffer of the filtered rows, without a bitmap of the capture;
    // commits it and returns the path it took. An empty screen gives a file of
    // 0 bytes. Throws PlatformError when the file cannot be written or named,
    // std::bad_alloc when the buffers cannot be had.
    std::string Write(FileStream& file, const ScreenImage& screen, ColourDepth depth);
    // The same file from a bitmap at its depth.
    std::string Write(FileStream& file, const CaptureBitmap& bitmap);

private:
    // Fills the filtered rows from `storeRow(y, scratch)`, the store row of
    // top-down row y in the bitmap layout of the depth (made in `scratch`, a
    // row's room, where it has to be made), then compresses and writes them;
    // each strip of rows in the thread that compresses it.
    template <class StoreRow>
    std::string WriteRows(FileStream& file, ColourDepth depth, int32_t width, int32_t height, StoreRow&& storeRow);
    ZlibStripCompressor compressor_;
    std::vector<uint8_t> filtered_;
};

}  // namespace velmora
