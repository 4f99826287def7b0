#pragma once

#include "platform/geometry.h"
#include "platform/x11/x11_connection.h"

namespace velmora {

// Reads areas of the root window into an image kept for the next read: through
// a shared-memory segment when the server offers MIT-SHM, through XGetImage
// otherwise. The segment is made for the whole screen when the reader is made,
// and its pages are touched and filled once, so that the first capture costs
// no more than the later ones; every smaller area is read into the same segment.
class X11ScreenReader {
public:
    X11ScreenReader(X11Connection& connection, bool useSharedMemory);
    ~X11ScreenReader();
    X11ScreenReader(const X11ScreenReader&) = delete;
    X11ScreenReader& operator=(const X11ScreenReader&) = delete;

    // The area must lie on the screen. The image stays valid until the next
    // read; nullptr when the server refused the read.
    const XImage* Read(const ScreenRect& area);
    bool UsesSharedMemory() const { return sharedMemory_; }

private:
    const XImage* ReadShared(const ScreenRect& area);
    const XImage* ReadPlain(const ScreenRect& area);
    bool AttachSegment(int32_t width, int32_t height);
    // An image of the area's size over the segment, which must be large enough.
    bool ShapeSharedImage(int32_t width, int32_t height);
    void ReleaseSharedImage();
    void ReleaseSegment();
    void ReleasePlainImage();

    X11Connection& connection_;
    bool sharedMemory_;
    XImage* sharedImage_ = nullptr;
    XShmSegmentInfo segment_{};
    size_t segmentSize_ = 0;
    XImage* plainImage_ = nullptr;
};

}  // namespace velmora
