#pragma once

#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace velmora::compare {

// The least a capture of the whole screen can do, in this process: one
// XShmGetImage into a segment kept between grabs, then either a plain loop to
// bottom-up 24-bit rows in a kept buffer and one write of the BMP, or
// libjpeg-turbo fed the shared image's rows as they are (BGRX) at the same
// settings as the program's, written in one piece.
class ReferencePipeline {
public:
    explicit ReferencePipeline(Display* display);
    ~ReferencePipeline();
    ReferencePipeline(const ReferencePipeline&) = delete;
    ReferencePipeline& operator=(const ReferencePipeline&) = delete;

    // Each returns the milliseconds from the grab's start to the file's close.
    double SaveBmp(const std::string& path);
    double SaveJpeg(const std::string& path);

private:
    void Grab();

    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    std::vector<unsigned char> bmp_;
    std::vector<unsigned char> jpeg_;
};

}  // namespace velmora::compare
