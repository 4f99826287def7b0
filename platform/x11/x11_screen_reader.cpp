/*
 * Copies areas of the root window into an image that the reader owns and reuses or replaces at the
 * next read. Read tries the shared segment first and falls back to XGetImage for that one read
 * when the server refuses; a segment that cannot be attached turns the shared path off for good.
 * The segment holds the pixels, and sharedImage_ is a header laid over it and remade whenever the
 * area's size changes.
 */
#include "platform/x11/x11_screen_reader.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/x11/x11_error_trap.h"

namespace velmora {

X11ScreenReader::X11ScreenReader(X11Connection& connection, bool useSharedMemory)
    : connection_(connection), sharedMemory_(useSharedMemory && XShmQueryExtension(connection.Get()))
{
    if (sharedMemory_) {
        Display* display = connection_.Get();
        const int screen = connection_.Screen();
        const ScreenRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
        if (AttachSegment(whole.Width(), whole.Height())) {
            std::memset(segment_.shmaddr, 0, segmentSize_);
            // The result is dropped on purpose: a refusal here leaves the shared path on, and Read
            // has its fallback.
            static_cast<void>(ReadShared(whole));
        } else {
            ReleaseSegment();
            sharedMemory_ = false;
        }
    }
}

X11ScreenReader::~X11ScreenReader()
{
    ReleaseSegment();
    ReleasePlainImage();
}

const XImage* X11ScreenReader::Read(const ScreenRect& area)
{
    if (sharedMemory_) {
        if (const XImage* image = ReadShared(area)) {
            return image;
        }
    }
    return ReadPlain(area);
}

const XImage* X11ScreenReader::ReadShared(const ScreenRect& area)
{
    // The same size as last time reuses the header, a smaller area gets a new header over the same
    // memory, and an area that does not fit needs a new segment.
    if (!ShapeSharedImage(area.Width(), area.Height())) {
        // A screen grown since: a segment of the new size.
        ReleaseSegment();
        if (!AttachSegment(area.Width(), area.Height())) {
            // A server that cannot reach our memory (another host or container):
            // the plain path from now on.
            ReleaseSegment();
            sharedMemory_ = false;
            return nullptr;
        }
    }
    X11ErrorTrap trap(connection_.Get());
    if (!XShmGetImage(connection_.Get(), connection_.Root(), sharedImage_, area.left, area.top, AllPlanes) ||
        trap.Failed()) {
        return nullptr;
    }
    return sharedImage_;
}

bool X11ScreenReader::AttachSegment(int32_t width, int32_t height)
{
    Display* display = connection_.Get();
    const int screen = connection_.Screen();
    sharedImage_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                   static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr, &segment_,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (sharedImage_ == nullptr) {
        return false;
    }
    const auto size = static_cast<size_t>(sharedImage_->bytes_per_line) * static_cast<size_t>(height);
    segment_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    segmentSize_ = size;
    if (segment_.shmid < 0) {
        return false;
    }
    void* address = shmat(segment_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // Nobody is attached yet, so the segment has to be removed by hand. shmaddr is still null,
        // which tells ReleaseSegment that there is nothing to detach.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        segment_.shmid = -1;
        return false;
    }
    segment_.shmaddr = static_cast<char*>(address);
    sharedImage_->data = segment_.shmaddr;
    segment_.readOnly = False;
    X11ErrorTrap trap(display);
    // XShmAttach merely queues the request, so the server's refusal is known after a sync. The
    // sync must also come before the removal below, as the server finds the segment by its id.
    const bool attached = XShmAttach(display, &segment_) && !trap.SyncFailed();
    // Marked for removal at once: the segment goes when both sides have let
    // go of it, even if this program ends abruptly.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        segment_.shmid = -1;
        return false;
    }
    return true;
}

bool X11ScreenReader::ShapeSharedImage(int32_t width, int32_t height)
{
    if (sharedImage_ == nullptr) {
        return false;
    }
    if (sharedImage_->width == width && sharedImage_->height == height) {
        return true;
    }
    Display* display = connection_.Get();
    const int screen = connection_.Screen();
    XImage* shaped = XShmCreateImage(display, DefaultVisual(display, screen),
                                     static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, segment_.shmaddr,
                                     &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (shaped == nullptr) {
        return false;
    }
    // What counts is the bytes, not the sides. At 4 bytes a pixel, a segment for 1920x1080 holds
    // 8294400 bytes: 3840x540 fits exactly, 2560x1440 with 14745600 does not.
    if (static_cast<size_t>(shaped->bytes_per_line) * static_cast<size_t>(height) > segmentSize_) {
        shaped->data = nullptr;
        XDestroyImage(shaped);
        return false;
    }
    // The old header goes once the new one is known to fit, so a failure above leaves the reader
    // as it was.
    ReleaseSharedImage();
    sharedImage_ = shaped;
    return true;
}

void X11ScreenReader::ReleaseSharedImage()
{
    if (sharedImage_ != nullptr) {
        // The pixels belong to the segment, so the image gives them up before it is destroyed.
        sharedImage_->data = nullptr;
        XDestroyImage(sharedImage_);
        sharedImage_ = nullptr;
    }
}

void X11ScreenReader::ReleaseSegment()
{
    if (segment_.shmaddr != nullptr) {
        XShmDetach(connection_.Get(), &segment_);
        // Waits until the server has handled the detach before our own mapping goes.
        XSync(connection_.Get(), False);
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        segment_.shmid = -1;
    }
    segmentSize_ = 0;
    ReleaseSharedImage();
}

void X11ScreenReader::ReleasePlainImage()
{
    if (plainImage_ != nullptr) {
        XDestroyImage(plainImage_);
        plainImage_ = nullptr;
    }
}

const XImage* X11ScreenReader::ReadPlain(const ScreenRect& area)
{
    // This ends the life of the image returned by the previous plain read.
    ReleasePlainImage();
    X11ErrorTrap trap(connection_.Get());
    plainImage_ = XGetImage(connection_.Get(), connection_.Root(), area.left, area.top,
                            static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()), AllPlanes,
                            ZPixmap);
    if (plainImage_ != nullptr && trap.Failed()) {
        ReleasePlainImage();
    }
    return plainImage_;
}

}  // namespace velmora
