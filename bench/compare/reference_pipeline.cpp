/*
 * Captures the root window into shared memory that the X server fills directly, then encodes it as
 * BMP or JPEG and writes the file. The constructor does the work that is the same for each
 * capture, such as the segment, the BMP header and the output buffers, which leaves grabbing,
 * encoding and writing to the timed methods. The screen size is fixed at construction, and the
 * saves share the image, so they must not overlap. The display has to stay open until the
 * destructor has run.
 */
#include "reference_pipeline.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace velmora::compare {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Stores the low byte first whatever the host's byte order, as BMP requires: 54 becomes 54, 0, 0,
// 0.
void Put32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void WriteWhole(const std::string& path, const unsigned char* data, size_t size)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // A short write counts as a failure, and close is checked because it can report a late error.
    if (file < 0 || ::write(file, data, size) != static_cast<ssize_t>(size) || ::close(file) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

ReferencePipeline::ReferencePipeline(Display* display) : display_(display)
{
    const int screen = DefaultScreen(display);
    const auto width = static_cast<unsigned>(DisplayWidth(display, screen));
    const auto height = static_cast<unsigned>(DisplayHeight(display, screen));
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
        ZPixmap, nullptr, &segment_, width, height);
    // The BMP loop steps through the pixels four bytes at a time, and the JPEG input is declared
    // the same way.
    if (image_ == nullptr || image_->bits_per_pixel != 32) {
        throw std::runtime_error("the reference needs a 32-bit shared image");
    }
    // XShmCreateImage allocates no pixel memory, but it sets the line length from which the
    // segment is sized.
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    if (!XShmAttach(display, &segment_)) {
        throw std::runtime_error("XShmAttach failed");
    }
    // Makes the server handle the attach before the segment is marked for removal.
    XSync(display, False);
    // Removal takes effect once the last user detaches, so the segment does not outlive a crash.
    shmctl(segment_.shmid, IPC_RMID, nullptr);

    const size_t stride = (width * 3 + 3) / 4 * 4;
    // The 54 bytes are a 14-byte file header and a 40-byte info header. The zero fill also covers
    // the row padding and the header fields not set below.
    bmp_.assign(54 + stride * height, 0);
    unsigned char* header = bmp_.data();
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, static_cast<uint32_t>(bmp_.size()));
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, width);
    // A positive height declares the rows bottom-up, which is how SaveBmp fills them.
    Put32(header + 22, height);
    header[26] = 1;
    header[28] = 24;
    Put32(header + 34, static_cast<uint32_t>(stride * height));
    jpeg_.resize(static_cast<size_t>(width) * height * 3);
    Grab();  // the first grab into a new segment costs more than the others
}

ReferencePipeline::~ReferencePipeline()
{
    XShmDetach(display_, &segment_);
    // The server lets go of the segment before this process unmaps it.
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    // The pixels came from shmat and are already unmapped, so the image gives up its pointer
    // first.
    image_->data = nullptr;
    XDestroyImage(image_);
}

void ReferencePipeline::Grab()
{
    if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes)) {
        throw std::runtime_error("XShmGetImage failed");
    }
}

double ReferencePipeline::SaveBmp(const std::string& path)
{
    const Clock::time_point start = Clock::now();
    Grab();
    const auto width = static_cast<size_t>(image_->width);
    const auto height = static_cast<size_t>(image_->height);
    const size_t stride = (width * 3 + 3) / 4 * 4;
    for (size_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const unsigned char*>(image_->data) + y * static_cast<size_t>(image_->bytes_per_line);
        // Flips the picture: of 1080 rows, row 0 lands in slot 1079. Source and target rows have
        // different lengths, hence the two strides.
        unsigned char* out = bmp_.data() + 54 + (height - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            // Copies blue, green and red in memory order and drops the fourth byte.
            out[3 * x] = in[4 * x];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x + 2];
        }
    }
    WriteWhole(path, bmp_.data(), bmp_.size());
    return MillisecondsSince(start);
}

double ReferencePipeline::SaveJpeg(const std::string& path)
{
    const Clock::time_point start = Clock::now();
    Grab();
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = jpeg_.data();
    // Goes in as the buffer's capacity and comes back as the length of the finished JPEG.
    unsigned long size = jpeg_.size();
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image_->width);
    info.image_height = static_cast<JDIMENSION>(image_->height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // Needs the input colour space set beforehand, and resets the other parameters, so the DCT
    // method and quality must follow it.
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(image_->data) + info.next_scanline * static_cast<size_t>(image_->bytes_per_line);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last bytes and updates the buffer pointer and size, so the file can only be
    // written after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    WriteWhole(path, buffer, size);
    // If the JPEG outgrows the kept buffer, libjpeg moves to one it allocates itself, which the
    // caller must free.
    if (buffer != jpeg_.data()) {
        std::free(buffer);
    }
    return MillisecondsSince(start);
}

}  // namespace velmora::compare
